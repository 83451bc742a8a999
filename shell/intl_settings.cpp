/*
 * Keeps DecimalSeparator in step with the settings file. A file watcher calls IntlSettingsChanged
 * with an empty section, which rereads the profile and takes over the first character of the
 * decimal entry, if it is usable.
 */
#include "shell/intl_settings.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QString>

#include "interpreter/values/number_format.h"
#include "interpreter/workspace/logo_options.h"
#include "native/profile_strings.h"

namespace kestrando {

void IntlSettingsChanged(std::string_view section)
{
    // The user's own choice wins over any later change of the settings.
    if (DecimalSeparatorSet)
        return;
    if (!section.empty() && QString::fromLatin1(section.data(), qsizetype(section.size()))
                                    .compare(QLatin1String("intl"), Qt::CaseInsensitive) != 0)
        return;
    ReloadProfile();
    const std::string decimal = GetProfileString("intl", "sDecimal", "").substr(0, 254);
    // An empty entry or a reserved character leaves the previous separator in force.
    if (!decimal.empty() && !IsReservedSeparator(static_cast<uint8_t>(decimal[0])))
        DecimalSeparator = decimal[0];
}

void WatchIntlSettings(QObject* owner)
{
    const QString path = QString::fromStdString(SystemSettingsPath());
    if (path.isEmpty())
        return;
    // The owner deletes the watcher as its child, so no pointer to it is kept.
    auto* watcher = new QFileSystemWatcher(owner);
    watcher->addPath(path);
    // A file saved by replacing it ends its watch, which is taken up again.
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, owner, [watcher, path] {
        if (QFileInfo::exists(path) && !watcher->files().contains(path))
            watcher->addPath(path);
        IntlSettingsChanged("");
    });
}

}  // namespace kestrando
