#pragma once

#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <optional>

// The painter's device as the chart's own drawing helpers see it: the raster engine painting
// smoothed in plain source-over, moved by a translation only (and the window's offset by whole
// pixels), and the part of the device a paint can reach.
struct RasterDevice {
    QTransform toDevice;
    QPoint window; // the painter's offset to the device without its own transform
    QRect rect;
    QRect visible; // what the painter's clip and the system's (a repaint's region) leave of it

    static std::optional<RasterDevice> of(const QPainter &painter)
    {
        const QPaintEngine *engine = painter.paintEngine();
        const QTransform toDevice = painter.deviceTransform();
        if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
            !painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            toDevice.type() > QTransform::TxTranslate)
            return std::nullopt;
        const QPointF window = toDevice.map(QPointF()) - painter.worldTransform().map(QPointF());
        if (QPointF(window.toPoint()) != window) // pictures are laid on whole pixels
            return std::nullopt;
        const QPaintDevice *device = engine->paintDevice();
        const QRect rect(0, 0, device->width(), device->height());
        QRect visible = rect;
        if (const QRegion system = engine->systemClip(); !system.isEmpty())
            visible &= system.boundingRect();
        if (painter.hasClipping())
            visible &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
        return RasterDevice{toDevice, window.toPoint(), rect, visible};
    }
};
