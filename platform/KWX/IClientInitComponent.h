#pragma once

namespace KWX {

struct Login_Info
{
    int userId = 0;
    char userName[216] = {}; ///< Terminated UTF-8.
};

/// Knows who is logged in. Callable from any thread.
class IClientInitComponent
{
public:
    virtual ~IClientInitComponent() = default;

    /// 0; or -1, with the record untouched, when nobody is logged in.
    virtual int GetLoginInfo(Login_Info* info) const = 0;
};

} // namespace KWX
