#pragma once
// What the files of Network's implementation share (Network.cpp, Network_calls.cpp,
// Network_buffer.cpp, Network_creation.cpp, Network_replication.cpp); not for other code.

namespace gorrim::net::refused {

// Refusal reasons: fixed texts, so that the rate-limited log can key on them.
inline constexpr const char* kWrongArguments = "its arguments do not match the handler";
inline constexpr const char* kNoView = "no object has that view id";
inline constexpr const char* kUndeclared = "no component type declares a handler of that name";
inline constexpr const char* kBadSender = "bad sender number";
inline constexpr const char* kGone = "the peer is no longer connected";
inline constexpr const char* kBufferFull = "the peer's buffered calls are at their limit";
inline constexpr const char* kTooFast = "the peer sends more messages a second than allowed";
inline constexpr const char* kMalformed = "malformed packet";
inline constexpr const char* kNotCreatable = "clients may not create objects from this template";
inline constexpr const char* kTooManyCreations = "the peer's networked creations are at their limit";
inline constexpr const char* kNotOwner = "only the owner of the identity or the host may destroy it";
inline constexpr const char* kHostAuthority = "only the host hands out authority";

}  // namespace gorrim::net::refused
