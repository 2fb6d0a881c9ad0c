#pragma once

namespace kalp {
class DNetEngine;
}

// The TLS engines live in a folder above this one; start-up hands their maker down. Callable from any thread once
// start-up has set it.
namespace Ambrel {

/// A new, unstarted engine that does not verify the peer and presents no certificate, or null. The caller owns it.
using TlsEngineMaker = kalp::DNetEngine* (*)();

void SetTlsEngineMaker(TlsEngineMaker maker);
/// Null while no maker is set, or when it fails.
kalp::DNetEngine* MakeTlsEngine();

} // namespace Ambrel
