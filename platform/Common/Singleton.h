#pragma once

namespace Common {

/// The one instance of T in the process, made on first use and never destroyed, so that the destructors of other
/// statics can still use it. T's own library instantiates it explicitly; see GlobalDataCenter.h.
template <typename T>
class CSingleton
{
public:
    static T& GetInstance();
};

} // namespace Common
