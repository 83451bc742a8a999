/*
 * Checks the picture dialog's preview by sampling pixels, and how a path becomes a picture name.
 * The preview test writes a bitmap and a project without a picture to a temporary folder, opens
 * the dialog on it and enters names; setting the text is enough to change the preview, without
 * pressing a button.
 */
#include "files/picture_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include "native/os_paths.h"
#include "tests/support/test_application.h"
#include "windows/dialog_template.h"

namespace kestrando {

namespace {

std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

// A project of the header and the end section, without a page picture.
std::string EmptyProject()
{
    std::string settings(40, '\0');
    settings.replace(0, 4, "\x90\x01\x2C\x01");
    settings[9] = 3;
    // The header takes 4 + 1 + 4 + 40 + 4 = 53 bytes and the end section 5 more, which gives the
    // two offsets 53 and 58.
    return Long(53) + char(1) + std::string(4, '\0') + settings + Long(0) + Long(58) + char(0);
}

TEST(PictureDialogs, PreviewShowsTheSelectedPicture)
{
    test_support::EnsureTestApplication();
    QTemporaryDir dir;
    QImage red(400, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("red.bmp"), "BMP"));
    QFile project(dir.filePath("plain.lgp"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(QByteArray::fromStdString(EmptyProject()));
    project.close();

    TOpenPictureDialog dialog(nullptr, NameFromOsPath(dir.path().toStdString()));
    dialog.SetupWindow();
    const QColor window = dialog.Preview().pixelColor(0, 0);
    auto* name = qobject_cast<QLineEdit*>(DialogControl(dialog, FileNameEdit));
    name->setText("red");
    const QImage& preview = dialog.Preview();
    const QPoint centre(preview.width() / 2, preview.height() / 2);
    EXPECT_EQ(preview.pixelColor(centre), QColor(Qt::red));
    // The picture is ten times as wide as it is high, so fitted in whole it leaves white above the
    // red band.
    EXPECT_EQ(preview.pixelColor(centre.x(), 1), QColor(Qt::white));
    name->setText("plain.lgp");
    EXPECT_EQ(dialog.Preview().pixelColor(centre), window);
    // A picture must be showing again before the box is cleared, or the blank left by the project
    // would pass the check.
    name->setText("red.bmp");
    qobject_cast<QAbstractButton*>(DialogControl(dialog, PreviewBox))->setChecked(false);
    EXPECT_EQ(dialog.Preview().pixelColor(centre), window);
}

TEST(PictureDialogs, ProjectsArePageNames)
{
    EXPECT_EQ(PictureNameOfPath("\\w\\a.LGP"), "#\\w\\a.LGP");
    EXPECT_EQ(PictureNameOfPath("\\w\\a.bmp"), "\\w\\a.bmp");
}

}  // namespace

}  // namespace kestrando
