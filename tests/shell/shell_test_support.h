#pragma once
// The application and the dialog seam for the shell's tests.

#include <gtest/gtest.h>

#include "tests/support/test_application.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace kestrando {

namespace shell_test {

inline void EnsureApplication() { test_support::EnsureTestApplication(); }

// For its lifetime every dialog is answered at once and recorded in a transcript of its own.
class TAutoDialogSeam {
public:
    TAutoDialogSeam()
    {
        path_ = dir_.filePath("transcript.txt");
        setenv("KESTRANDO_DIALOGS", "auto", 1);
        setenv("KESTRANDO_TRANSCRIPT", path_.toLocal8Bit().constData(), 1);
    }
    ~TAutoDialogSeam()
    {
        unsetenv("KESTRANDO_DIALOGS");
        unsetenv("KESTRANDO_TRANSCRIPT");
    }
    TAutoDialogSeam(const TAutoDialogSeam&) = delete;
    TAutoDialogSeam& operator=(const TAutoDialogSeam&) = delete;

    QString Transcript() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace shell_test

}  // namespace kestrando
