#pragma once

#include <QPointer>
#include <QWidget>

class Tabrill;

// A page of a tab strip whose controls sit on a surface laid out in the strip's own twips, as
// the designs place them: the surface is moved so that the strip's corner falls on its corner,
// whatever height the tab row takes.
class StripPage : public QWidget {
public:
    // The page of `strip`; without one, of the strip it is placed on (the nearest above it),
    // for a page made before its strip.
    explicit StripPage(Tabrill *strip = nullptr);

    // The surface the page's controls go on; the page takes it as a child.
    void setSurface(QWidget *surface);
    QWidget *surface() const { return m_surface; }

    // Moves the surface to the strip's corner (nothing while the page is not on the strip).
    void placeSurface();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Tabrill *strip() const;

    QPointer<Tabrill> m_strip;
    QWidget *m_surface = nullptr;
};
