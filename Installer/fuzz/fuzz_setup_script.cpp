// The setup script as the installer reads it: no script may crash the loader or the custom
// file map, and no value, entry or expanded folder it accepts may hold a NUL or another
// control character.

#include "Installer/Folders.h"
#include "Installer/SetupScript.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        decodeScriptText(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const SetupScript script = parseSetupScript(text);
    for (const QStringView key : {u"DLLDIR:", u"OCXDIR:", u"DEFOVERWRITE:", u"FILEDIR:", u"DATADIR:",
                                  u"MENUGROUP:", u"ROOTDIR:", u"PROGRAMNAME:", u"APPNAME:", u"EXEPATH:",
                                  u"DEFPATH:", u"CUSPATH:", u"TERMS:", u"README:", u"SHORTCUTS:"})
        clean(script.value(key));
    for (const QStringList *list : {&script.shortcutMap, &script.launchMap, &script.imageMap})
        for (const QString &entry : *list)
            clean(entry);

    static const SystemLayout layout = SystemLayout::underRoot(QStringLiteral("/nonexistent-fuzz-root/home"));
    InstallContext context;
    context.layout = &layout;
    context.installFolder = QStringLiteral("/nonexistent-fuzz-root/home/App/");
    context.windowsFolder = layout.windowsFolder;
    context.fileDir = script.fileDir;
    for (const CustomFileEntry &entry : customFileMap(text)) {
        if (entry.refused)
            continue;
        clean(entry.fileName);
        clean(entry.destination);
        if (const auto folder = ExpandPathMacro(context, entry.destination, MacroUse::CustomFile))
            clean(*folder);
    }
    for (const QString &value : {script.exePath, script.fileDir})
        if (const auto folder = ExpandPathMacro(context, value, MacroUse::ProgramFolder))
            clean(*folder);
    return 0;
}
