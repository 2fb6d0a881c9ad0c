#pragma once

#include "JorvSdk/DevLogin_Info.h"

#include <atomic>
#include <memory>
#include <utility>

namespace JorvSdk {

enum devconfig_type_e
{
    DevConfigType_SettingTime = 59,
    DevConfigType_Connect = 88,
};

/// Why a request failed.
struct ErrDetail
{
    int errorCode = 0; ///< 0 until a request has failed.
};

/// A configuration request to one device, and the place of its results.
///
/// Made with `new` and given back with Release(). The configuration module holds a reference of its own until it has
/// answered, so the maker may release a request at any time.
class DevConfigEx_Base : public ErrDetail
{
    Q_DISABLE_COPY(DevConfigEx_Base)

public:
    /// The operation value of every request that the client makes.
    static constexpr int kClientOperation = 2;

    devconfig_type_e GetType() const { return m_type; }
    int GetOperation() const { return m_operation; }
    const DevLogin_Info& GetLoginInfo() const { return m_login; }
    bool IsSilent() const { return m_silent; }

    void AddRef() { ++m_references; }
    void Release()
    {
        if (--m_references == 0)
            delete this;
    }

    /// Clears the results.
    virtual void Init() {}
    /// Clears the error.
    virtual void UnInit() { errorCode = 0; }

protected:
    /// A `silent` request is carried out without an answer message.
    DevConfigEx_Base(DevLogin_Info login, bool silent, devconfig_type_e type, int operation = kClientOperation)
        : m_login(std::move(login))
        , m_silent(silent)
        , m_type(type)
        , m_operation(operation)
    {}
    virtual ~DevConfigEx_Base() = default;

private:
    const DevLogin_Info m_login;
    const bool m_silent;
    const devconfig_type_e m_type;
    const int m_operation;
    std::atomic<int> m_references{1};
};

struct DevConfigReleaser
{
    void operator()(DevConfigEx_Base* request) const { request->Release(); }
};

/// Holds one reference to a request.
template <class Request>
using DevConfigPtr = std::unique_ptr<Request, DevConfigReleaser>;

/// The ports on which a device listens; 0 for a service that it lacks.
struct DevicePorts
{
    int tcp = 0;
    int http = 0;
    int rtsp = 0;
    bool httpsEnabled = false;
    int https = 0;
};

/// Asks a device for its ports.
class DevConfigEx_Connect : public DevConfigEx_Base
{
public:
    DevConfigEx_Connect(DevLogin_Info login, bool silent)
        : DevConfigEx_Base(std::move(login), silent, DevConfigType_Connect)
    {}

    void Init() override { ports = {}; }

    DevicePorts ports;
};

/// Sets a device's clock.
class DevConfigEx_SettingTime : public DevConfigEx_Base
{
public:
    DevConfigEx_SettingTime(DevLogin_Info login, bool silent)
        : DevConfigEx_Base(std::move(login), silent, DevConfigType_SettingTime)
    {}

    std::string localTime; ///< "yyyy-MM-dd hh:mm:ss"
    bool setClock = false; ///< Without it, `localTime` is ignored.
};

} // namespace JorvSdk
