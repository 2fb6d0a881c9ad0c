#pragma once

// Two-way audio as RTP over UDP. The process has one session. Callable from any thread; every int result is 0 on
// success and -1 on failure.

/// Receives the payload of one packet, on the session's thread.
using RTP_DataCallback = void (*)(unsigned char* data, unsigned long length, void* user);

/// Makes a new session, ending the previous one.
int RTP_Create();

/// Takes the payload type from the description's audio line. Null means the default, 97.
int RTP_SetSDPInfo(const char* sdp);

/// Call before RTP_Start.
int RTP_SetDataReceiveCallback(RTP_DataCallback callback, void* user);

/// Binds `localPort` (0: any). `peerAddress` is numeric; packets from any other address are dropped.
int RTP_Start(int localPort, const char* peerAddress, int peerPort);

/// Sends 16-bit samples, in as many packets as they need.
int RTP_Send(const unsigned char* data, unsigned long length);

/// Ends the session, if there is one; afterwards the callback is not running. Not to be called from the callback.
int RTP_Destroy();
