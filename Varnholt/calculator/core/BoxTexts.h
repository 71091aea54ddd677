#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace Calculator {

// The calculator keeps its inputs and most results only as the texts of its boxes, and every
// later step reads a value back from the text an earlier step wrote, so the rounding of what
// is shown is part of later results. The arithmetic reads and writes through this interface,
// in the program's order; the main window implements it over its controls (text boxes and
// label captions, found by design name), tests over a plain map.
class BoxTexts {
public:
    virtual ~BoxTexts() = default;
    virtual QString text(const QString &name) const = 0;
    // Writing a box runs its change handling in the window, as typing would.
    virtual void setText(const QString &name, const QString &text) = 0;
};

// Boxes held in a map; a box never written is empty. A hook per box stands in for the
// window's change handler of that box.
class MapBoxTexts : public BoxTexts {
public:
    QString text(const QString &name) const override { return m_texts.value(name); }
    void setText(const QString &name, const QString &text) override;

    void onChange(const QString &name, std::function<void(MapBoxTexts &)> handler);
    // How many times a box was written (a write of the same text counts too).
    int writes(const QString &name) const { return m_writes.value(name); }
    QStringList writeOrder() const { return m_order; }

private:
    QHash<QString, QString> m_texts;
    QHash<QString, int> m_writes;
    QHash<QString, std::function<void(MapBoxTexts &)>> m_handlers;
    QStringList m_order;
};

// The value of a box's text as the calculator reads it (currency text included); nullopt
// when the text is not a number.
std::optional<double> boxValue(const BoxTexts &boxes, const QString &name);
// The box's text as a 16-bit whole number, a half to the even neighbour.
std::optional<int> boxWholeNumber(const BoxTexts &boxes, const QString &name);
// Writes the currency text of `value`; a value that is missing or not finite leaves the box
// as it is (and reports false), so later steps read the box's previous text.
bool writeCurrency(BoxTexts &boxes, const QString &name, std::optional<double> value);

// The same for the design names the arithmetic spells out.
inline std::optional<double> boxValue(const BoxTexts &boxes, const char *name)
{
    return boxValue(boxes, QString::fromLatin1(name));
}
inline bool writeCurrency(BoxTexts &boxes, const char *name, std::optional<double> value)
{
    return writeCurrency(boxes, QString::fromLatin1(name), value);
}

} // namespace Calculator
