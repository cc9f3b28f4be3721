// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliProgress.h"

#include <unistd.h>

namespace {
// Times are milliseconds of the timer started in the constructor: nothing shows before 1000, then
// at most one text every 1000.
constexpr qint64 FirstAfter = 1000;
constexpr qint64 Every = 1000;
} // namespace

CliProgress::CliProgress(std::FILE *stream)
    : m_stream(stream)
    , m_terminal(isatty(fileno(stream)) != 0)
{
    m_timer.start();
}

CliProgress::~CliProgress()
{
    finish();
}

bool CliProgress::due() const
{
    const qint64 now = m_timer.elapsed();
    // With m_last at 0, the first text can show at 1000; if it shows at 1500, the next is due at
    // 2500.
    return now >= FirstAfter && now - m_last >= Every;
}

void CliProgress::show(const QString &text)
{
    if (!due())
        return;
    m_last = m_timer.elapsed();
    // On a terminal, \r goes back to the start of the line and \033[K clears what is left of the
    // old text; elsewhere each text gets its own line.
    if (m_terminal)
        std::fprintf(m_stream, "\r%s\033[K", qPrintable(text));
    else
        std::fprintf(m_stream, "%s\n", qPrintable(text));
    std::fflush(m_stream);
    m_shown = true;
}

void CliProgress::finish()
{
    if (m_shown && m_terminal)
        std::fputc('\n', m_stream);
    m_shown = false;
}
