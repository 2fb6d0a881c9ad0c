#pragma once

#include "kalp/DSocketHandler.h"

#include <atomic>
#include <string>

namespace kalp {

class DNetEngine;

/// An HTTP request without a body.
class DHttp
{
public:
    void SetRequestLine(std::string method, std::string address, std::string version);

    /// The request as it is sent to `host`; empty when a part is missing or holds a blank or control character.
    std::string ToText(const std::string& host) const;

private:
    std::string m_method;
    std::string m_address;
    std::string m_version;
};

/// One connection of a DHttpClient. Callable from any thread while the engine lives.
class DHttpSession : public DSocketHandler
{
public:
    /// -1 for a malformed request or a closed connection; otherwise the result of the engine's Send.
    int SendHttp(const DHttp& request);
    void Close();

private:
    friend class DHttpClient;

    DHttpSession(DNetEngine& engine, std::string host, const DRef<DSocketHandler>& handler);

    void OnData(SocketId sock, const char* data, int len, const char* peerIp, int peerPort) override;
    void OnClose(SocketId sock, int reason) override;

    DNetEngine& m_engine;
    const std::string m_host;
    const DRef<DSocketHandler> m_handler;
    std::atomic<SocketId> m_socket{kInvalidSocket};
};

/// Opens HTTP connections on a started engine, which it borrows.
class DHttpClient
{
public:
    explicit DHttpClient(DNetEngine& engine);

    /// Blocks until connected; empty on failure. The handler, if any, gets the server's bytes as they come.
    DRef<DHttpSession> Connect(const char* host, int port, const DRef<DSocketHandler>& handler = {});

private:
    DNetEngine& m_engine;
};

} // namespace kalp
