/*
 * Offers numbered clipboard formats on top of Qt's clipboard, which works with MIME types.
 * Registering a name yields a number, and reading and writing turn that number back into the type
 * through the same list.
 */
#include "shell/clipboard_service.h"

#include "interpreter/io/clipboard_bridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>
#include <vector>

namespace kestrando {

namespace {

class TSystemClipboard : public TClipboardService {
public:
    uint16_t RegisterFormat(std::string_view name) override
    {
        const QString type =
            QStringLiteral("application/x-kestrando-") + QString::fromLatin1(name.data(), qsizetype(name.size()));
        // A name registered twice keeps its number. The first name gets 0xC000, the next new one
        // 0xC001.
        for (size_t i = 0; i < types_.size(); ++i)
            if (types_[i] == type)
                return FormatOf(i);
        types_.push_back(type);
        return FormatOf(types_.size() - 1);
    }

    std::optional<std::string> GetData(uint16_t format) override
    {
        const QString* type = TypeOf(format);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!type || !data || !data->hasFormat(*type))
            return std::nullopt;
        return data->data(*type).toStdString();
    }

    bool SetData(uint16_t format, std::string_view bytes, bool emptyFirst) override
    {
        const QString* type = TypeOf(format);
        if (!type)
            return false;
        auto* data = new QMimeData;
        // setMimeData replaces the whole clipboard, so formats that should stay are copied first.
        // The new bytes go in last and win over old data of the same type.
        if (!emptyFirst) {
            if (const QMimeData* old = QGuiApplication::clipboard()->mimeData())
                for (const QString& kept : old->formats())
                    data->setData(kept, old->data(kept));
        }
        data->setData(*type, QByteArray(bytes.data(), qsizetype(bytes.size())));
        // The clipboard takes ownership of the object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        return true;
    }

private:
    // Registered formats are numbered from 0xC000, as the system numbers them.
    static constexpr uint16_t FirstFormat = 0xC000;
    static uint16_t FormatOf(size_t index) { return uint16_t(FirstFormat + index); }
    const QString* TypeOf(uint16_t format) const
    {
        // Wraps to a huge index for a format below 0xC000, which the next line rejects.
        const size_t index = size_t(format) - FirstFormat;
        return format >= FirstFormat && index < types_.size() ? &types_[index] : nullptr;
    }

    // A position is a format number less FirstFormat, so entries may only be appended.
    std::vector<QString> types_;
};

}  // namespace

void InstallSystemClipboard()
{
    // Static, because the service is installed by address and must outlive this call.
    static TSystemClipboard clipboard;
    InstallClipboardService(&clipboard);
    RegisterProjectClipboardFormat();
    RegisterLgwClipboardFormat();
}

}  // namespace kestrando
