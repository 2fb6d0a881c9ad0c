#pragma once

#include <json/json.h>

namespace kalp {
namespace Json = ::Json;
}
