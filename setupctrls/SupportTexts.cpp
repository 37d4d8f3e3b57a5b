/*
 * Composes the support windows' texts by joining fixed wording with the names and flags passed in,
 * keeping no state between calls. The help text is RTF, so the company and card names go through
 * RtfEscape before they are joined to the markup, and the flags add whole paragraphs that open and
 * close their own groups. The technical support text is plain and takes its values as they are.
 */
#include "SupportTexts.h"

#include "Codepage.h"

QByteArray RtfEscape(const String& text)
{
    // Works on UTF-16 units, not whole characters. The size reserved is only a starting guess,
    // since one unit can grow to several bytes.
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (unsigned char b = ch.isSurrogate() ? 0 : UnicodeToCp1252(u); b >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else if (u >= 0x80) {
            // The document declares \uc1: one '?' stands in for readers
            // without Unicode. Values above 0x7FFF are written signed.
            out += "\\u" + QByteArray::number(u > 0x7FFF ? int(u) - 65536 : int(u)) + '?';
        }
        // Control characters have no place in a name and are dropped.
    }
    return out;
}

QByteArray HelpDocumentRtf(const String& companyName, const String& cardName, bool series, bool multiPort,
                           bool listsInstalledCards)
{
    const QByteArray crlf = "\r\n";
    // Escaped once and used in both the title and the installed-cards paragraph; escaping it again
    // would make its backslashes visible.
    const QByteArray card = RtfEscape(cardName);
    QByteArray d;
    d += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
         "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
         "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0" +
         crlf + "{\\b ";
    d += RtfEscape(companyName) + ' ' + card + (series ? " Series" : "");
    // The brace ends the bold title, while \fs24 stands outside it and so holds for the rest of
    // the body.
    d += " Settings Program}\\par\\par\\fs24" + crlf;
    d += "This program will help you configure the option jumpers and settings associated with this product. "
         "You should have the product in-hand when first using this program.\\par\\par" +
         crlf;
    d += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par" + crlf;
    d += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and optional "
         "features of the product family.\\par\\par" +
         crlf;
    d += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
         "controlling the hardware device. Run this settings program again once the card is installed. ";
    d += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
         "{\\cf3 calibration circles}.\\par\\par" +
         crlf;
    d += "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
         "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. ";
    d += "You can have all or as many of these popups onscreen at the same time as you desire.\\par\\par" + crlf;
    if (multiPort)
        d += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration "
             "options for each port are handled identically; this program only shows the setup once, but you "
             "need to perform this setup for each group of options on your device.\\par\\par" +
             crlf;
    // The quoted menu text has to match the caption BuildInstalledCards gives its File menu entry.
    if (listsInstalledCards)
        d += "To see a list of " + card + " cards installed, click \"Display " + card +
             " Cards Installed\" under the File menu.\\par\\par" + crlf;
    // Closes the group opened by {\rtf1, whichever optional paragraphs were added.
    d += "}";
    return d;
}

String TechSupportText(const String& companyName, const String& callHow)
{
    // callHow lands in mid-sentence, between "You can call us " and " for any", so it should be a
    // phrase without outer spaces or a full stop.
    return QStringLiteral("There are several ways to get technical support. First and fastest is to skim the "
                          "relevant sections of the manual. However, some questions require personal assistance, "
                          "and ") +
           companyName + QStringLiteral(" stands ready to provide that help. You can call us ") + callHow +
           QStringLiteral(" for any of your product questions.\r\n\r\nIn order to provide the best and fastest "
                          "support possible, we ask that you be at your computer when you call, and have the ") +
           companyName + QStringLiteral(" product manual and Tarvix CD at hand.");
}
