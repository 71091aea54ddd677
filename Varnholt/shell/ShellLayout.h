#pragma once

#include <QRect>
#include <optional>

// How the main window fits a short screen. All figures in twips.
namespace ShellLayout {

// The window's designed outer height (title bar, menu bar and borders included): below it
// the chart strip and the information panel give up what is missing.
constexpr double FullOuterHeight = 9780;
// The designed client area below the menu bar; the rest of FullOuterHeight is the design's
// title bar, menu bar and borders.
constexpr double ClientHeight = 9000;
// They never give up more; a lower window is raised to FullOuterHeight - MaxShortfall.
constexpr int MaxShortfall = 1230;

// Designed sizes the shrink works from.
constexpr int ChartHeight = 2415;
constexpr int PanelHeight = 2295;
constexpr int InfoTextTop = 480;
constexpr int InfoTextHeight = 1455;
constexpr int LinkGap = 25;

struct Shrink {
    int shortfall = 0;
    double windowHeight = 0; // the outer height the window is to have
    int chartHeight = 0;     // MSChart1
    int panelHeight = 0;     // Frame3
    int infoTextHeight = 0;  // txtUsefullInfo
    int logoHeight = 0;      // ImgLogo
    int linkTop = 0;         // lblLink
};

// nullopt when the window is high enough: nothing is resized then (and nothing grows back
// if the window later does). Otherwise the shortfall, rounded half to even and cut to
// MaxShortfall, comes off each designed height.
std::optional<Shrink> shrinkFor(double outerHeight);

// The outer height to judge by, in the design's terms. Where the window system reports a frame
// round the window: the client area below the menu bar (no more than the screen area leaves it
// beside our own frame and menu bar) plus the design's title bar, menu bar and borders, since a
// title bar here is seldom as high as the design's. Without a frame: the height of the screen
// area that windows may use. `availableHeightPixels` 0 means the area is unknown.
double outerHeight(const QRect &frameGeometry, const QRect &geometry, int menuBarHeightPixels,
                   int availableHeightPixels);

// The window's height in pixels (menu bar included, the window system's frame not) that gives
// it the design's outer height `outerHeightTwips` in the terms of outerHeight().
int windowHeightPixels(double outerHeightTwips, bool framed, int menuBarHeightPixels);

// Where the window's frame (title bar and borders included, in pixels) goes so that it lies
// inside the screen area that windows may use: moved no further than needed, and a frame
// taller or wider than that area keeps its top-left corner inside, so that the title bar and
// the menu bar stay on screen.
QPoint frameInside(const QRect &frame, const QRect &available);

} // namespace ShellLayout
