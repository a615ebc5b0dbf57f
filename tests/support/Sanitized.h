// Whether the test program is built with AddressSanitizer: its figures of
// memory are then mostly the sanitizer's own, and its code runs several
// times slower. KELVO_ASAN is defined for code that the sanitizer cannot
// build at all (a program's own malloc); kSanitized for the rest.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KELVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_ASAN 1
#endif
#endif

namespace testsupport {

#ifdef KELVO_ASAN
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace testsupport
