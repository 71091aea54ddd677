#include "Platform/SuiteIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace Platform {

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};

// The pictures themselves, decoded the first time anything draws the icon. Qt's own file
// engine decodes every picture as it is added, which a program would pay at start even where
// nothing shows the icon (an offscreen window, a window the desktop has not asked about yet).
const QIcon &pictures()
{
    static const QIcon built = [] {
        QIcon icon;
        for (const int size : Sizes)
            icon.addFile(QStringLiteral(":/suite/Varnholt-%1.png").arg(size), QSize(size, size));
        return icon;
    }();
    return built;
}

// Knows the picture sizes without decoding them; everything drawn comes from the pictures,
// so the icon looks the same as one built from the files directly.
class SuiteIconEngine final : public QIconEngine {
public:
    SuiteIconEngine() = default;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        pictures().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // As Qt's file engine chooses: the smallest picture at least as large as the request,
    // else the largest, scaled down to fit.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return pictures().actualSize(size, mode, state);
        const qint64 wanted = qint64(size.width()) * size.height();
        int chosen = Sizes[std::size(Sizes) - 1];
        for (const int side : Sizes) {
            if (qint64(side) * side >= wanted) {
                chosen = side;
                break;
            }
        }
        QSize actual(chosen, chosen);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 1.0)
            return pictures().pixmap(size, mode, state);
        return pictures().pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int side : Sizes)
                sizes.append(QSize(side, side));
        }
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("SuiteIconEngine"); }
    QIconEngine *clone() const override { return new SuiteIconEngine; }

    void virtual_hook(int id, void *data) override
    {
        switch (id) {
        case QIconEngine::ScaledPixmapHook: {
            auto &argument = *static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            argument.pixmap = scaledPixmap(argument.size, argument.mode, argument.state, argument.scale);
            break;
        }
        case QIconEngine::IsNullHook: *static_cast<bool *>(data) = false; break;
        default: QIconEngine::virtual_hook(id, data);
        }
    }
};

} // namespace

QIcon suiteIcon()
{
    static const QIcon icon(new SuiteIconEngine);
    return icon;
}

QStringList suiteIconFileNames()
{
    QStringList names{QStringLiteral("Varnholt.svg")};
    for (const int size : Sizes)
        names.append(QStringLiteral("Varnholt-%1.png").arg(size));
    return names;
}

} // namespace Platform
