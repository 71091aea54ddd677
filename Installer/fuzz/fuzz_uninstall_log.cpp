// uninstall.log as the uninstaller reads it: no line may crash the reader or its checks, and
// no path it accepts (listed, or passed by a check) may hold a NUL or another control
// character, which would cut the path the system sees short of the one that was checked.

#include "Installer/InstallLog.h"
#include "Installer/Uninstaller.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Installer;

namespace {
void clean(const QString &text)
{
    if (hasControlCharacter(text))
        std::abort();
}

class NoUi : public UninstallUi {
public:
    void setCaption(const QString &) override {}
    void setBarValue(int) override {}
    void setPercentText(const QString &) override {}
    bool yield() override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const UninstallLogContents log =
        parseUninstallLog(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    clean(log.programName);
    for (const QStringList *list : {&log.dirs, &log.files, &log.sharedDlls, &log.dats, &log.shortcuts})
        for (const QString &entry : *list)
            clean(entry);

    // The checks only look (nothing is removed): a layout under a root that does not exist.
    static const SystemLayout layout = SystemLayout::underRoot(QStringLiteral("/nonexistent-fuzz-root/home"));
    NoUi ui;
    const Uninstaller uninstaller(log, QStringLiteral("/nonexistent-fuzz-root/home/App"),
                                  UninstallServices{&layout, &diskFileSystem(), nullptr, nullptr, &ui});
    for (const QString &entry : log.dirs)
        if (const auto path = uninstaller.folderToRemove(entry))
            clean(*path);
    for (const QString &entry : log.files + log.dats + log.sharedDlls) {
        for (const auto &path : {uninstaller.fileToRemove(entry), uninstaller.dataFileToRemove(entry),
                                 uninstaller.sharedFileToRemove(entry)})
            if (path)
                clean(*path);
    }
    for (const QString &entry : log.shortcuts)
        if (const auto folder = uninstaller.shortcutFolder(Uninstaller::SplitShortcutItem(entry, 1)))
            clean(*folder);
    return 0;
}
