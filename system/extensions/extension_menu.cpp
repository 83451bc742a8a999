/*
 * Lets the modules extend the main menu through two plain functions, which check their arguments
 * and then build the Qt items.
 */
#include "system/extensions/extension_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/code_page.h"
#include "system/extensions/extension_fanout.h"

namespace kestrando {

namespace {

uint8_t AppendItem(LogoHandle menu, uint16_t command, const char* text)
{
    // Commands outside the extension range are refused, because LoadExtensionsFrom registers its
    // handlers for that range only.
    if (!menu || !text || command < FirstExtensionCommand || command > LastExtensionCommand)
        return 0;
    QAction* item = static_cast<QMenu*>(menu)->addAction(CodePageToQString(text));
    item->setData(command);
    return 1;
}

LogoHandle AddPopup(LogoHandle menu, const char* text)
{
    if (!menu || !text)
        return nullptr;
    // The new pop-up goes back as a handle that the module can pass to AppendItem as its menu.
    return static_cast<QMenu*>(menu)->addMenu(CodePageToQString(text));
}

}  // namespace

void AddExtensionMenus(QMenu& menu)
{
    const LogoMenuApi api{&menu, AppendItem, AddPopup};
    ExtensionsInitMenu(api);
}

}  // namespace kestrando
