/*
 * Moves text between the program's clipboard and Qt's, converting code page and line ends each
 * way. Both methods record the text last seen in m_published, so neither our own text nor foreign
 * text already taken is reported again.
 */
#include "platform/win/qt/QtClipboard.h"

#include "platform/base/CodePage.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Resumes behind each match, so inserted text is not searched again; from must not be empty, or
// pos would never advance.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    std::string out;
    size_t pos = 0;
    for (size_t found; (found = text.find(from, pos)) != std::string::npos; pos = found + from.size())
        out += text.substr(pos, found - pos) + to;
    return out + text.substr(pos);
}

} // namespace

void CQtClipboard::Publish(const std::optional<std::string>& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!text) {
        clipboard->clear();
        m_published.clear();
        m_bHasPublished = false;
        return;
    }
    m_published = QString::fromStdString(Cp932ToUtf8(Replace(*text, "\r\n", "\n")));
    m_bHasPublished = true;
    clipboard->setText(m_published);
}

std::optional<std::string> CQtClipboard::TakeForeignText()
{
    const QString now = QGuiApplication::clipboard()->text();
    if (now.isEmpty() || (m_bHasPublished && now == m_published))
        return std::nullopt;
    m_published = now;
    m_bHasPublished = true;
    // Existing CR LF becomes LF first, or it would end up as CR CR LF: "a\r\nb\nc" gives
    // "a\r\nb\r\nc".
    std::string lf = Replace(now.toStdString(), "\r\n", "\n");
    return Utf8ToCp932(Replace(lf, "\n", "\r\n"));
}
