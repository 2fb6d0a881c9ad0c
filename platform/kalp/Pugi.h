#pragma once

#include <pugixml.hpp>

namespace kalp {
namespace pugi = ::pugi;
}
