/*
 * Provides the in-memory box store that tests use in place of the window, plus helpers that read
 * box texts as numbers and write currency text through any BoxTexts.
 */
#include "Varnholt/calculator/core/BoxTexts.h"

#include "Core/NumberText.h"

namespace Calculator {

void MapBoxTexts::setText(Box box, const QString &text)
{
    std::optional<QString> &stored = m_texts[std::size_t(box)];
    // A box never written holds nullopt, so even an empty first write counts as a change. The
    // count and the order record every write, while the handler runs only on a change and after
    // the new text is stored.
    const bool changed = stored != text;
    stored = text;
    m_writes[std::size_t(box)] += 1;
    m_order.append(box);
    if (changed && m_handlers[std::size_t(box)])
        m_handlers[std::size_t(box)](*this);
}

void MapBoxTexts::onChange(Box box, std::function<void(MapBoxTexts &)> handler)
{
    m_handlers[std::size_t(box)] = std::move(handler);
}

std::optional<double> boxValue(const BoxTexts &boxes, Box box)
{
    return NumberText::parse(boxes.text(box));
}

std::optional<int> boxWholeNumber(const BoxTexts &boxes, Box box)
{
    return NumberText::parseInt16(boxes.text(box));
}

bool writeCurrency(BoxTexts &boxes, Box box, std::optional<double> value)
{
    if (!value)
        return false;
    const auto text = NumberText::currency(*value);
    if (!text)
        return false;
    boxes.setText(box, *text);
    return true;
}

} // namespace Calculator
