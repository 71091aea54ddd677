#include "Varnholt/calculator/core/BoxTexts.h"

#include "Core/NumberText.h"

namespace Calculator {

void MapBoxTexts::setText(const QString &name, const QString &text)
{
    const bool changed = m_texts.value(name) != text || !m_texts.contains(name);
    m_texts.insert(name, text);
    m_writes[name] += 1;
    m_order.append(name);
    if (changed) {
        const auto handler = m_handlers.constFind(name);
        if (handler != m_handlers.constEnd())
            (*handler)(*this);
    }
}

void MapBoxTexts::onChange(const QString &name, std::function<void(MapBoxTexts &)> handler)
{
    m_handlers.insert(name, std::move(handler));
}

std::optional<double> boxValue(const BoxTexts &boxes, const QString &name)
{
    return NumberText::parse(boxes.text(name));
}

std::optional<int> boxWholeNumber(const BoxTexts &boxes, const QString &name)
{
    const auto value = boxValue(boxes, name);
    if (!value)
        return std::nullopt;
    const auto whole = NumberText::toInt16(*value);
    if (!whole)
        return std::nullopt;
    return *whole;
}

bool writeCurrency(BoxTexts &boxes, const QString &name, std::optional<double> value)
{
    if (!value)
        return false;
    const auto text = NumberText::currency(*value);
    if (!text)
        return false;
    boxes.setText(name, *text);
    return true;
}

} // namespace Calculator
