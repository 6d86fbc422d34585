/*
 * Reads and writes templates as XML, with one root <report>, <page>, <band>, and <text>, <line> or
 * <rect> elements. The tables of words serve both directions, so each kind, alignment or fit
 * written reads back the same. TemplateReader is strict: an element in the wrong place, an
 * attribute it does not read, a duplicate name or a bad number throws ReadError. readTemplate
 * catches the error and puts the line number in front of the message. TemplateWriter leaves out
 * attributes that equal the defaults, and the reader fills in those same defaults when an
 * attribute is absent.
 */
#include "platform/report/template_xml.h"

#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace report {

namespace {

// One word per band kind, searched by both the reader and the writer.
const std::pair<Band::Kind, const char *> bandKinds[] = {
    {Band::Kind::ReportTitle, "ReportTitle"},     {Band::Kind::PageHeader, "PageHeader"},
    {Band::Kind::MasterData, "MasterData"},       {Band::Kind::ReportSummary, "ReportSummary"},
    {Band::Kind::PageFooter, "PageFooter"},
};

// The order of this table is the order in which words are written: AlignRight | AlignVCenter
// becomes "right vcenter".
const std::pair<Qt::Alignment, const char *> alignWords[] = {
    {Qt::AlignLeft, "left"},  {Qt::AlignHCenter, "center"},  {Qt::AlignRight, "right"},
    {Qt::AlignJustify, "justify"}, {Qt::AlignTop, "top"},     {Qt::AlignVCenter, "vcenter"},
    {Qt::AlignBottom, "bottom"},
};

const std::pair<TextFit, const char *> fitWords[] = {
    {TextFit::Shrink, "shrink"}, {TextFit::Wrap, "wrap"}, {TextFit::Clip, "clip"}};

QString number(double value)
{
    // The shortest text that reads back as the same double: 0.3 gives "0.3", 210 gives "210".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString numbers(std::initializer_list<double> values)
{
    QStringList words;
    for (double value : values)
        words << number(value);
    // Joined by single spaces, which Attributes::numbers splits on.
    return words.join(QLatin1Char(' '));
}

QString alignText(Qt::Alignment alignment)
{
    QStringList words;
    for (const auto &[flag, word] : alignWords)
        if (alignment & flag)
            words << QLatin1String(word);
    return words.join(QLatin1Char(' '));
}

// Written in the order left, top, right, bottom. With no sides the string is empty, and the writer
// then leaves the attribute out.
QString frameText(const FrameLines &frame)
{
    QStringList words;
    if (frame.left)
        words << QStringLiteral("left");
    if (frame.top)
        words << QStringLiteral("top");
    if (frame.right)
        words << QStringLiteral("right");
    if (frame.bottom)
        words << QStringLiteral("bottom");
    return words.join(QLatin1Char(' '));
}

// --- reading ------------------------------------------------------------

struct ReadError {
    // Thrown anywhere while reading and caught only in readTemplate.
    QString what;
};

// One element's attributes: each one read is ticked off, so that a
// misspelt attribute is reported instead of silently taking the default.
class Attributes {
public:
    // Copies the element's name and attributes, so it must be made while the reader is on that
    // start element, before any child is read.
    Attributes(const QXmlStreamReader &xml) : element_(xml.name().toString()), all_(xml.attributes()) {}

    bool has(const char *name) const { return all_.hasAttribute(QLatin1String(name)); }

    QString text(const char *name, const QString &fallback = QString())
    {
        // Marked as used even when absent, so asking for an optional attribute never counts as
        // unknown. An absent attribute returns the fallback, a null QString by default.
        used_.insert(QLatin1String(name));
        return has(name) ? all_.value(QLatin1String(name)).toString() : fallback;
    }

    QString required(const char *name)
    {
        // The message names the element and the missing attribute.
        if (!has(name))
            throw ReadError{QStringLiteral("<%1>缺少属性“%2”").arg(element_, QLatin1String(name))};
        return text(name);
    }

    [[noreturn]] void invalid(const char *name)
    {
        // Reads the value through text(), so the message quotes it. Being noreturn, it lets
        // callers such as flag end without a return.
        throw ReadError{QStringLiteral("属性“%1”的值“%2”无效").arg(QLatin1String(name), text(name))};
    }

    // Numbers separated by blanks; `count` of them, each at least `least`.
    std::vector<double> numbers(const char *name, int count, double least)
    {
        const QStringList words = required(name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != count)
            invalid(name);
        std::vector<double> values;
        for (const QString &word : words) {
            bool ok = false;
            const double value = word.toDouble(&ok);
            // Rejects text that is not a number, infinities and NaN, and values below `least`.
            if (!ok || !std::isfinite(value) || value < least)
                invalid(name);
            values.push_back(value);
        }
        return values;
    }

    double number(const char *name, double fallback, double least)
    {
        // An absent attribute gives the fallback, which is not checked against `least`.
        return has(name) ? numbers(name, 1, least).front() : fallback;
    }

    bool flag(const char *name, bool fallback)
    {
        // Absent gives a null string and so the fallback. Only "true" and "false" are accepted;
        // "1" or "True" is invalid.
        const QString value = text(name);
        if (value.isNull())
            return fallback;
        if (value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("false"))
            return false;
        invalid(name);
    }

    void checkAllUsed() const
    {
        // Must run after every attribute of the element has been asked for. A misspelt "font-szie"
        // is reported here as an attribute the element does not have.
        for (const QXmlStreamAttribute &attribute : all_)
            if (!used_.contains(attribute.name().toString()))
                throw ReadError{QStringLiteral("<%1>没有属性“%2”").arg(element_, attribute.name().toString())};
    }

private:
    QString element_;
    QXmlStreamAttributes all_;
    QSet<QString> used_;
};

TextFit fitOf(const QString &word, TextFit fallback, Attributes &attributes)
{
    // An absent fit keeps the fallback, which may already be Wrap from the older attribute.
    if (word.isNull())
        return fallback;
    for (const auto &[fit, name] : fitWords)
        if (word == QLatin1String(name))
            return fit;
    attributes.invalid("fit");
}


// names_ spans the whole file, so pages, bands and objects all share one set of unique names.
class TemplateReader {
public:
    explicit TemplateReader(const QByteArray &xml) : xml_(xml) {}

    ReportTemplate read()
    {
        ReportTemplate layout;
        // An XML error is reported before the message that no <report> element was found.
        if (!firstElement())
            syntaxOrThrow(QStringLiteral("文件中没有<report>元素"));
        if (xml_.name() != QLatin1String("report"))
            throw ReadError{QStringLiteral("根元素应为<report>，却是<%1>").arg(xml_.name().toString())};
        Attributes attributes(xml_);
        // No version, or version "1", is accepted.
        if (attributes.has("version") && attributes.text("version") != QLatin1String("1"))
            attributes.invalid("version");
        attributes.checkAllUsed();
        // Reads pages up to </report>; any other child element throws.
        while (nextChild(QStringLiteral("report"), "page"))
            layout.pages.push_back(page());
        // Reads the rest of the input, so malformed text after the root still shows up as an XML
        // error.
        while (!xml_.atEnd())
            xml_.readNext();
        syntaxOrThrow();
        return layout;
    }

    // After a throw, the line where reading stopped.
    qint64 line() const { return xml_.lineNumber(); }

private:
    // Up to the root element. A template declares no entities: each use of
    // one would repeat its text, and a small file could fill the memory
    // before any limit is looked at.
    bool firstElement()
    {
        while (!xml_.atEnd()) {
            xml_.readNext();
            // A DTD is accepted only when it declares no entities.
            if (xml_.tokenType() == QXmlStreamReader::DTD && !xml_.entityDeclarations().isEmpty())
                throw ReadError{QStringLiteral("文件中不能定义实体（<!ENTITY>）")};
            if (xml_.isStartElement())
                return true;
        }
        return false;
    }

    // Moves to the next child element of the current one; false at its end.
    bool nextChild(const QString &parent, const char *allowed1, const char *allowed2 = nullptr,
                   const char *allowed3 = nullptr)
    {
        // False at the end of the current element or on an XML error; syntaxOrThrow turns the
        // error into a ReadError.
        if (!xml_.readNextStartElement()) {
            syntaxOrThrow();
            return false;
        }
        // Up to three allowed names; the unused ones are nullptr and skipped.
        for (const char *allowed : {allowed1, allowed2, allowed3})
            if (allowed && xml_.name() == QLatin1String(allowed))
                return true;
        throw ReadError{QStringLiteral("<%1>中不能有<%2>").arg(parent, xml_.name().toString())};
    }

    void syntaxOrThrow(const QString &otherwise = QString())
    {
        if (xml_.hasError())
            throw ReadError{QStringLiteral("不是有效的XML：%1").arg(xml_.errorString())};
        if (!otherwise.isEmpty())
            throw ReadError{otherwise};
    }

    QString uniqueName(Attributes &attributes)
    {
        const QString name = attributes.required("name");
        // An empty name is invalid. A repeated name is rejected whatever kind of element used it
        // first.
        if (name.isEmpty())
            attributes.invalid("name");
        if (names_.contains(name))
            throw ReadError{QStringLiteral("名称“%1”重复").arg(name)};
        names_.insert(name);
        return name;
    }

    ReportPage page()
    {
        ReportPage page;
        Attributes attributes(xml_);
        page.name = uniqueName(attributes);
        // Read with a least of 0; the next check also rejects 0 itself, so width="0" is invalid.
        page.width = attributes.numbers("width", 1, 0).front();
        page.height = attributes.numbers("height", 1, 0).front();
        if (page.width <= 0)
            attributes.invalid("width");
        if (page.height <= 0)
            attributes.invalid("height");
        if (attributes.has("margins")) {
            // Four numbers in the order left, top, right, bottom, as QMarginsF takes them and as
            // the writer puts them.
            const std::vector<double> m = attributes.numbers("margins", 4, 0);
            page.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        page.growsWithContent = attributes.flag("grows", false);
        // Checked before the children are read, so the error gives this element's line.
        attributes.checkAllUsed();
        while (nextChild(QStringLiteral("page"), "band"))
            page.bands.push_back(band());
        return page;
    }

    Band band()
    {
        Band band;
        Attributes attributes(xml_);
        // The kind is checked before the name, so an unknown kind is reported first.
        const QString kind = attributes.required("kind");
        bool known = false;
        for (const auto &[value, word] : bandKinds)
            if (kind == QLatin1String(word)) {
                band.kind = value;
                known = true;
            }
        if (!known)
            attributes.invalid("kind");
        band.name = uniqueName(attributes);
        band.height = attributes.numbers("height", 1, 0).front();
        band.visible = attributes.flag("visible", true);
        // Any band may carry a link. templateProblem requires one only on master data bands.
        band.dataLink = attributes.text("link");
        attributes.checkAllUsed();
        while (nextChild(QStringLiteral("band"), "text", "line", "rect"))
            band.objects.push_back(object());
        return band;
    }

    ReportObject object()
    {
        ReportObject object;
        const QString element = xml_.name().toString();
        Attributes attributes(xml_);
        object.name = uniqueName(attributes);
        if (element == QLatin1String("text")) {
            object.kind = ReportObject::Kind::Text;
            // Negative x and y are allowed; a text box's width and height must not be negative.
            const std::vector<double> r = attributes.numbers("rect", 4, -INFINITY);
            if (r[2] < 0 || r[3] < 0)
                attributes.invalid("rect");
            object.geometry = QRectF(r[0], r[1], r[2], r[3]);
            textAttributes(attributes, object);
            attributes.checkAllUsed();
            // The attributes are finished first, because textContent moves the reader past the end
            // of the element.
            object.text = textContent();
            return object;
        }
        object.kind = element == QLatin1String("line") ? ReportObject::Kind::Line : ReportObject::Kind::Rectangle;
        const std::vector<double> r = attributes.numbers("rect", 4, -INFINITY);
        // A line may have a negative width or height; a rectangle may not.
        if (object.kind == ReportObject::Kind::Rectangle && (r[2] < 0 || r[3] < 0))
            attributes.invalid("rect");
        object.geometry = QRectF(r[0], r[1], r[2], r[3]);
        object.lineWidth = attributes.number("line-width", object.lineWidth, 0);
        attributes.checkAllUsed();
        // Whitespace inside a line or rect is allowed, so indented files read. This call also
        // consumes the element's end tag.
        if (!textContent().trimmed().isEmpty())
            throw ReadError{QStringLiteral("<%1>中不能有文字").arg(element)};
        return object;
    }

    void textAttributes(Attributes &attributes, ReportObject &object)
    {
        object.fontFamily = attributes.text("font-family");
        // A font size of 0 passes the least of 0 and is then rejected.
        object.fontSize = attributes.number("font-size", object.fontSize, 0);
        if (object.fontSize <= 0)
            attributes.invalid("font-size");
        object.bold = attributes.flag("bold", false);
        object.italic = attributes.flag("italic", false);
        // Files before the fit rule knew only wrapping or not.
        if (attributes.flag("wrap", false))
            object.fit = TextFit::Wrap;
        object.fit = fitOf(attributes.text("fit"), object.fit, attributes);
        object.displayFormat = attributes.text("format");
        if (attributes.has("align")) {
            Qt::Alignment alignment;
            // Each word adds its flag. A side left unnamed gets its default: "right" becomes
            // AlignRight | AlignVCenter, and "top" becomes AlignLeft | AlignTop.
            for (const QString &word : attributes.text("align").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool known = false;
                for (const auto &[flag, name] : alignWords)
                    if (word == QLatin1String(name)) {
                        alignment |= flag;
                        known = true;
                    }
                if (!known)
                    attributes.invalid("align");
            }
            if (!(alignment & Qt::AlignHorizontal_Mask))
                alignment |= Qt::AlignLeft;
            if (!(alignment & Qt::AlignVertical_Mask))
                alignment |= Qt::AlignVCenter;
            object.alignment = alignment;
        }
        // With no frame attribute the split gives no words, and no side is set. Repeating a side
        // is harmless.
        for (const QString &word : attributes.text("frame").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool *side = word == QLatin1String("left")     ? &object.frame.left
                         : word == QLatin1String("top")    ? &object.frame.top
                         : word == QLatin1String("right")  ? &object.frame.right
                         : word == QLatin1String("bottom") ? &object.frame.bottom
                                                           : nullptr;
            if (!side)
                attributes.invalid("frame");
            *side = true;
        }
        // A frame width of 0 is accepted.
        object.frame.width = attributes.number("frame-width", object.frame.width, 0);
    }

    // The characters up to the end of the current element, which has no
    // child elements.
    QString textContent()
    {
        // Joins every run of character data up to the end tag. Other tokens, such as comments, are
        // skipped.
        QString text;
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::Characters:
                text += xml_.text();
                break;
            case QXmlStreamReader::EndElement:
                return text;
            case QXmlStreamReader::StartElement:
                throw ReadError{QStringLiteral("文字中不能有<%1>").arg(xml_.name().toString())};
            default:
                break;
            }
        }
        // Reaching the end of input here means the element was never closed; the reader's error is
        // reported.
        syntaxOrThrow();
        return text;
    }

    QXmlStreamReader xml_;
    QSet<QString> names_;
};

// --- writing --------------------------------------------------------------

// Written by hand rather than with QXmlStreamWriter, which escapes every
// quote: expressions such as [DB1."合计金额"] stay readable in the file.
class TemplateWriter {
public:
    QByteArray write(const ReportTemplate &layout)
    {
        // The version written is the only one the reader accepts.
        out_ = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\">\n");
        for (const ReportPage &page : layout.pages)
            write(page);
        out_ += QStringLiteral("</report>\n");
        return out_.toUtf8();
    }

private:
    // Characters XML 1.0 cannot hold, not even as references.
    static bool writable(QChar c)
    {
        // Control characters below U+0020 other than newline, tab and CR are dropped from the
        // output; U+0007, for example, disappears.
        return c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
    }

    static QString escaped(const QString &text, bool attribute)
    {
        // CR is always written as a reference, so the parser's line-end handling cannot turn it
        // into a newline. In attributes, newline and tab are also written as references, so
        // attribute normalisation cannot turn them into spaces. Double quotes are escaped only in
        // attributes, which are delimited by them.
        QString result;
        result.reserve(text.size());
        for (QChar c : text) {
            if (c == QLatin1Char('&'))
                result += QStringLiteral("&amp;");
            else if (c == QLatin1Char('<'))
                result += QStringLiteral("&lt;");
            else if (c == QLatin1Char('>'))
                result += QStringLiteral("&gt;");
            else if (c == QLatin1Char('\r'))
                result += QStringLiteral("&#13;");
            else if (attribute && c == QLatin1Char('"'))
                result += QStringLiteral("&quot;");
            else if (attribute && c == QLatin1Char('\n'))
                result += QStringLiteral("&#10;");
            else if (attribute && c == QLatin1Char('\t'))
                result += QStringLiteral("&#9;");
            else if (writable(c))
                result += c;
        }
        return result;
    }

    void open(int depth, const char *element)
    {
        // Two spaces per level: pages at 1, bands at 2, objects at 3.
        out_ += QString(depth * 2, QLatin1Char(' ')) + QLatin1Char('<') + QLatin1String(element);
    }

    void attribute(const char *name, const QString &value)
    {
        out_ += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escaped(value, true) + QLatin1Char('"');
    }

    // Ends the start tag of an element, its children, and the element.
    template <typename Children>
    void children(int depth, const char *element, const Children &items)
    {
        // With no children the element is closed in its start tag.
        if (items.empty()) {
            out_ += QStringLiteral("/>\n");
            return;
        }
        out_ += QStringLiteral(">\n");
        for (const auto &item : items)
            write(item);
        out_ += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("</") + QLatin1String(element) + QStringLiteral(">\n");
    }

    void write(const ReportPage &page)
    {
        open(1, "page");
        attribute("name", page.name);
        attribute("width", number(page.width));
        attribute("height", number(page.height));
        const QMarginsF &m = page.margins;
        // Written only when the margins differ from the 10 mm default, which the reader falls back
        // to.
        if (m != ReportPage().margins)
            attribute("margins", numbers({m.left(), m.top(), m.right(), m.bottom()}));
        if (page.growsWithContent)
            attribute("grows", QStringLiteral("true"));
        children(1, "page", page.bands);
    }

    void write(const Band &band)
    {
        open(2, "band");
        for (const auto &[kind, word] : bandKinds)
            if (band.kind == kind)
                attribute("kind", QLatin1String(word));
        attribute("name", band.name);
        // Always written, because the reader requires it.
        attribute("height", number(band.height));
        if (!band.visible)
            attribute("visible", QStringLiteral("false"));
        if (!band.dataLink.isEmpty())
            attribute("link", band.dataLink);
        children(2, "band", band.objects);
    }

    void write(const ReportObject &object)
    {
        const ReportObject defaults;
        const QRectF &r = object.geometry;
        // The rect is always written; the reader requires it for every object.
        const QString rect = numbers({r.x(), r.y(), r.width(), r.height()});
        if (object.kind != ReportObject::Kind::Text) {
            open(3, object.kind == ReportObject::Kind::Line ? "line" : "rect");
            attribute("name", object.name);
            attribute("rect", rect);
            // Exact comparison with the default, which is also the reader's fallback, so the value
            // read back is the same.
            if (object.lineWidth != defaults.lineWidth)
                attribute("line-width", number(object.lineWidth));
            out_ += QStringLiteral("/>\n");
            return;
        }
        open(3, "text");
        attribute("name", object.name);
        attribute("rect", rect);
        if (!object.fontFamily.isEmpty())
            attribute("font-family", object.fontFamily);
        if (object.fontSize != defaults.fontSize)
            attribute("font-size", number(object.fontSize));
        if (object.bold)
            attribute("bold", QStringLiteral("true"));
        if (object.alignment != defaults.alignment)
            attribute("align", alignText(object.alignment));
        if (object.italic)
            attribute("italic", QStringLiteral("true"));
        for (const auto &[fit, name] : fitWords)
            if (fit == object.fit && fit != TextFit::Shrink)
                attribute("fit", QLatin1String(name));
        if (!object.displayFormat.isEmpty())
            attribute("format", object.displayFormat);
        const QString frame = frameText(object.frame);
        if (!frame.isEmpty())
            attribute("frame", frame);
        if (object.frame.width != defaults.frame.width)
            attribute("frame-width", number(object.frame.width));
        // An empty text becomes a self-closing element, which textContent reads back as empty.
        if (object.text.isEmpty())
            out_ += QStringLiteral("/>\n");
        else
            out_ += QLatin1Char('>') + escaped(object.text, false) + QStringLiteral("</text>\n");
    }

    QString out_;
};

} // namespace

std::optional<ReportTemplate> readTemplate(const QByteArray &xml, QString *problem)
{
    TemplateReader reader(xml);
    try {
        return reader.read();
    } catch (const ReadError &error) {
        // The message starts with the line where reading stopped; problem may be null when the
        // caller does not want it.
        if (problem)
            *problem = QStringLiteral("第%1行：%2").arg(QString::number(reader.line()), error.what);
        return std::nullopt;
    }
}

QByteArray writeTemplate(const ReportTemplate &layout)
{
    // A fresh writer for each call, so no output is left over from an earlier call.
    return TemplateWriter().write(layout);
}

} // namespace report
