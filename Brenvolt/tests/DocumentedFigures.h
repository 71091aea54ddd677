#pragma once

#include <QList>
#include <QString>
#include <utility>

// What Calculate gives with the window's default inputs (380 000, 600 000, 1 year, capital
// expenditure 20 000, the default rates), box by box, under en_ZA.
namespace BrenvoltTests {

// en_ZA currency text: "R" and a no-break space between groups, decimal comma.
inline QString rand(const char *text)
{
    return QString::fromUtf8(text).replace(u' ', QChar(0x00A0));
}

inline QList<std::pair<QString, QString>> documentedFigures()
{
    return {{"txtProfit", rand("R220 000,00")},
            {"txtPL2", rand("R200 000,00")},
            {"txtGPC", "57,8947"},
            {"txtCGT1", rand("R20 000,00")},
            {"txtCGT2", rand("R29 000,00")},
            {"txtCGT3", rand("R40 000,00")},
            {"txt2As1", "10%"},
            {"txt2As2", "14,5%"},
            {"txt2As3", "20%"},
            {"txtSP1", rand("R580 000,00")},
            {"txtSP2", rand("R571 000,00")},
            {"txtSP3", rand("R560 000,00")},
            {"txt2Gat1", "52,63%"},
            {"txt2Gat2", "50,26%"},
            {"txt2Gat3", "47,37%"},
            {"txtPropGrowth", "57,8947"},
            {"txtPL", rand("R220 000,00")},
            {"txtTP1", rand("R88 000,00")},
            {"txtTP2", rand("R63 800,00")},
            {"txtTP3", rand("R88 000,00")},
            {"txtAS1", "40%"},
            {"txtAS2", "29%"},
            {"txtAS3", "40%"},
            {"txtSPaT1", rand("R512 000,00")},
            {"txtSPaT2", rand("R536 200,00")},
            {"txtSPaT3", rand("R512 000,00")},
            {"txtGaT1", "34,74%"},
            {"txtGaT2", "41,11%"},
            {"txtGaT3", "34,74%"}};
}

} // namespace BrenvoltTests
