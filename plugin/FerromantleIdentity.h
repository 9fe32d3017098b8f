#pragma once

// What the plug-in tells the framework and the host about itself.
namespace FerromantleIdentity {
inline constexpr const char* kBundleID = "com.Qex-Audio.audiounit.Ferromantle";
inline constexpr const char* kViewFactoryClass = "Ferromantle_View";
inline constexpr int kSavedParams = 47;
inline constexpr const char* kChannelIO = "1-1 2-2";
inline constexpr int kPresetSlots = 20;
inline constexpr const char* kEffectName = "Ferromantle";
inline constexpr const char* kProductName = "";
inline constexpr const char* kMfrName = "Qex-Audio";
inline constexpr int kVersion = 0x00020303;     // 2.3.3
inline constexpr int kUniqueID = 0x35313476;    // "514v"
inline constexpr int kMfrID = 0x51657861;       // "Qexa"
inline constexpr int kInitialLatency = 1024;
inline constexpr int kEditorWidth = 720;
inline constexpr int kEditorHeight = 504;
inline constexpr int kEditorFPS = 30;
// The about card's link: the product page, and the maker's home page to try
// when the first cannot be opened.
inline constexpr const char* kProductPageURL = "https://example.com/ferromantle";
inline constexpr const char* kHomePageURL = "https://example.com/";
}  // namespace FerromantleIdentity
