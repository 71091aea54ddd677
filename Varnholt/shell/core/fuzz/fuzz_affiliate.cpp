// An affiliate file's fields as Varnholt reads them: no file may crash the reader, and no
// path or address that the checks accept from a field may hold a NUL (a path cut there
// would name another file than the one that was checked).

#include "Varnholt/shell/core/Affiliate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void clean(const QString &text)
{
    if (text.contains(QChar(0)))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folder = QStringLiteral("/nonexistent-fuzz-root/Varnholt");
    for (int field = AffiliateCaption; field <= AffiliateSeminarAddress; ++field) {
        const QString text = ReadAffiliateField(content, field);
        affiliateFieldBytes(content, field);
        if (const auto address = webAddressToOpen(text))
            clean(*address);
        if (const auto path = logoPicturePath(folder, AffiliateLogoFolder, text))
            clean(*path);
        if (const auto path = logoPicturePath(folder, text, FileNameOfPath(text)))
            clean(*path);
    }
    return 0;
}
