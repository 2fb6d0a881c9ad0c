#pragma once

// What tells one edition of the client from another.

/// The default product name, and the prefix of document names and of the style-sheet resources.
inline constexpr char EDITION_NAME[] = "Ambrel";

/// The prefix of the documents in those languages that all editions share.
inline constexpr char EXTRA_LANGUAGE_PREFIX[] = "General";

// Reserved names and addresses: an edition that runs these services puts its own here.
inline constexpr char kEditionP2PServer[] = "p2p.ambrel.invalid";
inline constexpr char kEditionCloudServer[] = "cloud.ambrel.invalid";
inline constexpr char kP2PTestServer[] = "192.0.2.1";
