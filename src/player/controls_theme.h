#pragma once

// The one fixed look of the player controls: both control sets read every size, colour and
// duration from here, in the window and in full screen alike.

#include <QColor>

#include <chrono>

namespace ControlsTheme {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kHideDelay = 3000ms;
inline constexpr std::chrono::milliseconds kFade = 150ms;
inline constexpr int kBarHeight = 56;
inline constexpr int kBarMargin = 16;
inline constexpr int kButtonIconSize = 28;
inline constexpr int kButtonSize = 44;
inline const QColor kButtonColor = QColor::fromRgba(0xFFFFFFFF);
inline constexpr int kSubtitleShift = kBarHeight;
inline constexpr int kSubtitleMarginSide = 16;
inline constexpr int kSubtitleMarginBottom = 24;
// Presses this far above the bottom bar still belong to the seek bar and the buttons.
inline constexpr int kPressGuard = 10;
// A release this soon after the previous one is a double press.
inline constexpr std::chrono::milliseconds kDoublePress = 400ms;

inline constexpr qreal kSeekBarHeight = 3.2;
inline constexpr qreal kSeekBarHoverHeight = 5.6;
inline constexpr int kSeekBarHitHeight = 36;
// The seek bar sits this much lower than its place above the bottom bar.
inline constexpr int kSeekBarDrop = 16;
inline const QColor kSeekTrackColor = QColor(255, 255, 255, 61);   // white at 24 %
inline const QColor kSeekPointerColor = QColor(255, 255, 255, 61);
inline const QColor kSeekBufferColor = QColor(255, 255, 255, 61);
inline const QColor kSeekPlayedColor = QColor::fromRgba(0xFFFF0000);
inline constexpr int kSeekThumbSize = 12;
inline const QColor kSeekThumbColor = QColor::fromRgba(0xFFFF0000);
inline constexpr std::chrono::milliseconds kSeekBarAnimation = 150ms;

inline constexpr std::chrono::milliseconds kPlayPauseAnimation = 200ms;

inline constexpr qreal kVolumeIconSize = kButtonIconSize * 0.8;
inline constexpr int kVolumeSliderWidth = 52;
inline constexpr int kVolumeSliderGapBefore = 12;
inline constexpr int kVolumeSliderGapAfter = 18;
inline constexpr int kVolumeAreaOpen = kVolumeSliderGapBefore + kVolumeSliderWidth + kVolumeSliderGapAfter; // 82
inline constexpr int kVolumeAreaClosed = 12;
inline constexpr qreal kVolumeTrackHeight = 1.2;
inline const QColor kVolumeInactiveColor = QColor(255, 255, 255, 61);
inline const QColor kVolumeActiveColor = Qt::white;
inline const QColor kVolumeThumbColor = Qt::white;
inline constexpr int kVolumeThumbSize = 12;
inline constexpr std::chrono::milliseconds kVolumeAnimation = 150ms;
inline constexpr double kVolumeStep = 5;

inline constexpr std::chrono::milliseconds kSkipStep = 10000ms;
inline constexpr std::chrono::milliseconds kArrowStep = 2000ms;

inline constexpr int kPositionTextSize = 12;

// Black at 38 % over the top fifth and the bottom half.
inline const QColor kShadeColor = QColor(0, 0, 0, 97);
inline constexpr qreal kTopShadeEnd = 0.2;
inline constexpr qreal kBottomShadeStart = 0.5;

inline constexpr int kSpinnerStroke = 4;
inline constexpr int kSpinnerSize = 40;

// The keyboard focus frame of the bar buttons.
inline const QColor kFocusColor = QColor::fromRgba(0xFFFEF102);

} // namespace ControlsTheme
