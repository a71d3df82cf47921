#pragma once
// Product name and version, shown in the title bar and the About dialog.

namespace vapomir {

inline constexpr const char* app_title = "Vapomir";
inline constexpr int version_major = 3;
inline constexpr int version_minor = 0;
inline constexpr int version_revision = 2;

} // namespace vapomir
