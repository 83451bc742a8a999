/*
 * Beeps through Qt, or writes a transcript line while the transcript is enabled.
 */
#include "windows/beep.h"

#include <QApplication>

#include "platform/transcript.h"

namespace kestrando {

void MessageBeep()
{
    if (TranscriptEnabled())
        WriteTranscriptLine("[beep]");
    else
        QApplication::beep();
}

}  // namespace kestrando
