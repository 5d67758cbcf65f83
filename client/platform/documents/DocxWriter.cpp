/*
 * Turns a RichDocument into a DOCX package held in memory. DocumentXml walks the runs once,
 * writing the body XML and collecting each picture as a Part; the fixed content types and the
 * relationships join them, and zipped() packs the list with libzip. A picture's number ties its
 * part name, its relationship id and its reference in the body together, so compose() must run
 * before the relationships are written from the count of media parts. write() touches the disk
 * only once the package is complete.
 */
#include "documents/DocxWriter.h"

#include "documents/DocumentFile.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <zip.h>

namespace xumexam {

namespace {

// English metric units per pixel of a 96-dpi screen.
constexpr qint64 EmuPerPixel = 9525;

// Readers match these namespace URIs literally; the prefixes bound to them in compose() are only
// shorthand.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

struct Part
{
    QString name;
    QByteArray content;
};

// XML 1.0 has no place for most control characters; text from the data may still hold them.
QString xmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is copied as two units and i moves past the second; a lone half
        // fails both tests and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (!c.isSurrogate() && (c.unicode() >= 0x20 || c == QLatin1Char('\t')) &&
                   c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            // Line feeds and carriage returns left in a run are dropped here too: "A", 0x07, "B"
            // becomes "AB", while a tab survives for writeText() to split at.
            clean += c;
        }
    }
    return clean;
}

// Writes the main document part. One object serves one compose() call, since m_content keeps what
// was written and a second call would append to it.
class DocumentXml
{
public:
    explicit DocumentXml(const RichDocument &document) : m_document(document), m_xml(&m_content) {}

    QByteArray compose(QVector<Part> *media)
    {
        m_xml.writeStartDocument();
        // Declared before the root element starts, so the declarations land on it and hold for the
        // whole document.
        m_xml.writeNamespace(W, QStringLiteral("w"));
        m_xml.writeNamespace(R, QStringLiteral("r"));
        m_xml.writeNamespace(WP, QStringLiteral("wp"));
        m_xml.writeNamespace(A, QStringLiteral("a"));
        m_xml.writeNamespace(PIC, QStringLiteral("pic"));
        m_xml.writeStartElement(W, QStringLiteral("document"));
        m_xml.writeStartElement(W, QStringLiteral("body"));
        // Runs may only stand inside a paragraph, so one is open throughout the loop; a document
        // without runs still gets one empty paragraph.
        startParagraph(RunFormat{});
        for (const DocumentRun &run : m_document.runs()) {
            switch (run.kind) {
            case DocumentRun::Text:
                writeText(run);
                break;
            case DocumentRun::LineBreak:
                // Text, break, text gives two paragraphs; a break at the end leaves an empty last
                // one.
                m_xml.writeEndElement();
                startParagraph(run.format);
                break;
            case DocumentRun::Picture:
                writePicture(run, media);
                break;
            }
        }
        m_xml.writeEndElement(); // p
        // The section properties must be the last child of the body, after the final paragraph.
        writeSection();
        m_xml.writeEndElement(); // body
        m_xml.writeEndElement(); // document
        m_xml.writeEndDocument();
        return m_content;
    }

private:
    // Serves text runs, pictures and paragraph marks alike. The child elements keep the order the
    // schema prescribes: fonts, bold, colour, sizes.
    void writeRunProperties(const RunFormat &format)
    {
        m_xml.writeStartElement(W, QStringLiteral("rPr"));
        m_xml.writeEmptyElement(W, QStringLiteral("rFonts"));
        // An rFonts slot names a single font, so only the first family is used; value(0) gives an
        // empty name when the list is empty.
        const QString family = m_document.fontFamilies().value(0);
        for (const char *script : {"ascii", "hAnsi", "eastAsia", "cs"})
            m_xml.writeAttribute(W, QLatin1String(script), family);
        m_xml.writeEmptyElement(W, QStringLiteral("b"));
        m_xml.writeAttribute(W, QStringLiteral("val"),
                             format.bold ? QStringLiteral("1") : QStringLiteral("0"));
        m_xml.writeEmptyElement(W, QStringLiteral("color"));
        // QColor::name() gives #rrggbb, while the attribute wants bare digits: #ff0000 becomes
        // FF0000.
        m_xml.writeAttribute(W, QStringLiteral("val"), format.colour.name().mid(1).toUpper());
        for (const char *size : {"sz", "szCs"}) {
            m_xml.writeEmptyElement(W, QLatin1String(size));
            // Sizes are in half-points, so 10 pt is written as 20.
            m_xml.writeAttribute(W, QStringLiteral("val"), QString::number(format.pointSize * 2));
        }
        m_xml.writeEndElement();
    }

    // The paragraph mark takes the format of the break that opened the line, so empty lines keep
    // their height.
    void startParagraph(const RunFormat &format)
    {
        m_xml.writeStartElement(W, QStringLiteral("p"));
        m_xml.writeStartElement(W, QStringLiteral("pPr"));
        writeRunProperties(format);
        m_xml.writeEndElement();
    }

    void writeText(const DocumentRun &run)
    {
        m_xml.writeStartElement(W, QStringLiteral("r"));
        writeRunProperties(run.format);
        // A tab needs an element of its own, so the text is cut at tabs: "a", tab, "b" gives t,
        // tab, t, and a leading tab gives an empty first piece that is skipped.
        const QStringList pieces = xmlText(run.text).split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                m_xml.writeEmptyElement(W, QStringLiteral("tab"));
            if (pieces.at(i).isEmpty())
                continue;
            m_xml.writeStartElement(W, QStringLiteral("t"));
            // Without this, spaces at the start and end of the piece could be lost.
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_xml.writeCharacters(pieces.at(i));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void writePicture(const DocumentRun &run, QVector<Part> *media)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Checked before anything is appended or written: a picture that is null or cannot be
        // encoded is left out and takes no number, so the numbering has no gaps.
        if (run.picture.isNull() || !run.picture.save(&buffer, "PNG"))
            return;
        // Numbers start at 1 and follow the list's length: the third picture becomes image3.png
        // with id 3 and relationship rIdImage3, the id documentRelationships() gives it.
        const int number = int(media->size()) + 1;
        media->append({QStringLiteral("word/media/image%1.png").arg(number), png});
        const QString id = QString::number(number);
        // 96 pixels are one inch, 96 * 9525 = 914400 EMU. The 64-bit constant makes the product
        // 64-bit as well.
        const QString cx = QString::number(run.pictureSize.width() * EmuPerPixel);
        const QString cy = QString::number(run.pictureSize.height() * EmuPerPixel);

        m_xml.writeStartElement(W, QStringLiteral("r"));
        writeRunProperties(run.format);
        m_xml.writeStartElement(W, QStringLiteral("drawing"));
        m_xml.writeStartElement(WP, QStringLiteral("inline"));
        for (const char *distance : {"distT", "distB", "distL", "distR"})
            m_xml.writeAttribute(QLatin1String(distance), QStringLiteral("0"));
        // Reserves the space in the line; the shape's xfrm further down repeats the same size and
        // has to agree with it.
        m_xml.writeEmptyElement(WP, QStringLiteral("extent"));
        m_xml.writeAttribute(QStringLiteral("cx"), cx);
        m_xml.writeAttribute(QStringLiteral("cy"), cy);
        m_xml.writeEmptyElement(WP, QStringLiteral("docPr"));
        m_xml.writeAttribute(QStringLiteral("id"), id);
        m_xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture ") + id);
        m_xml.writeStartElement(WP, QStringLiteral("cNvGraphicFramePr"));
        m_xml.writeEmptyElement(A, QStringLiteral("graphicFrameLocks"));
        m_xml.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(A, QStringLiteral("graphic"));
        m_xml.writeStartElement(A, QStringLiteral("graphicData"));
        m_xml.writeAttribute(QStringLiteral("uri"), PIC);
        m_xml.writeStartElement(PIC, QStringLiteral("pic"));
        m_xml.writeStartElement(PIC, QStringLiteral("nvPicPr"));
        m_xml.writeEmptyElement(PIC, QStringLiteral("cNvPr"));
        m_xml.writeAttribute(QStringLiteral("id"), id);
        m_xml.writeAttribute(QStringLiteral("name"), QStringLiteral("image%1.png").arg(number));
        m_xml.writeEmptyElement(PIC, QStringLiteral("cNvPicPr"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(PIC, QStringLiteral("blipFill"));
        m_xml.writeEmptyElement(A, QStringLiteral("blip"));
        m_xml.writeAttribute(R, QStringLiteral("embed"), QStringLiteral("rIdImage") + id);
        // Scales the bitmap to fill the shape, so the size on the page does not depend on the
        // image's own pixels.
        m_xml.writeStartElement(A, QStringLiteral("stretch"));
        m_xml.writeEmptyElement(A, QStringLiteral("fillRect"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeStartElement(PIC, QStringLiteral("spPr"));
        m_xml.writeStartElement(A, QStringLiteral("xfrm"));
        m_xml.writeEmptyElement(A, QStringLiteral("off"));
        m_xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        m_xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        m_xml.writeEmptyElement(A, QStringLiteral("ext"));
        m_xml.writeAttribute(QStringLiteral("cx"), cx);
        m_xml.writeAttribute(QStringLiteral("cy"), cy);
        m_xml.writeEndElement();
        m_xml.writeStartElement(A, QStringLiteral("prstGeom"));
        m_xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        m_xml.writeEmptyElement(A, QStringLiteral("avLst"));
        m_xml.writeEndElement();
        m_xml.writeEndElement(); // spPr
        m_xml.writeEndElement(); // pic
        m_xml.writeEndElement(); // graphicData
        m_xml.writeEndElement(); // graphic
        m_xml.writeEndElement(); // inline
        m_xml.writeEndElement(); // drawing
        m_xml.writeEndElement(); // r
    }

    // A4 with margins of one inch.
    void writeSection()
    {
        // Lengths are in twentieths of a point: 1440 is one inch, and 11906 by 16838 is 210 by 297
        // mm.
        m_xml.writeStartElement(W, QStringLiteral("sectPr"));
        m_xml.writeEmptyElement(W, QStringLiteral("pgSz"));
        m_xml.writeAttribute(W, QStringLiteral("w"), QStringLiteral("11906"));
        m_xml.writeAttribute(W, QStringLiteral("h"), QStringLiteral("16838"));
        m_xml.writeEmptyElement(W, QStringLiteral("pgMar"));
        for (const char *side : {"top", "right", "bottom", "left"})
            m_xml.writeAttribute(W, QLatin1String(side), QStringLiteral("1440"));
        for (const char *edge : {"header", "footer"})
            m_xml.writeAttribute(W, QLatin1String(edge), QStringLiteral("720"));
        m_xml.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
        m_xml.writeEndElement();
    }

    // Held by reference, so the document must outlive this object.
    const RichDocument &m_document;
    // Declared before m_xml, which is constructed with its address and writes into it.
    QByteArray m_content;
    QXmlStreamWriter m_xml;
};

// Gives parts their type by extension, so a picture format other than PNG would need its own
// Default here. The Override sets the main document apart from plain xml parts.
QByteArray contentTypes()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/"
           ">"
           "</Types>";
}

// The package's entry point: readers follow this relationship to find the main document.
QByteArray packageRelationships()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"word/document.xml\"/>"
           "</Relationships>";
}

// Targets are relative to the word folder. For two pictures, rIdImage1 and rIdImage2 point to
// media/image1.png and media/image2.png, matching the embed attributes from writePicture().
QByteArray documentRelationships(qsizetype pictures)
{
    QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (qsizetype n = 1; n <= pictures; ++n)
        rels += "<Relationship Id=\"rIdImage" + QByteArray::number(n) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                "Target=\"media/image" +
                QByteArray::number(n) + ".png\"/>";
    return rels + "</Relationships>";
}

// The parts zipped in memory; the buffers stay alive until the archive is closed.
QByteArray zipped(const QVector<Part> &parts, QString *error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *archiveSource = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    // On success the archive takes over the reference to the source; on failure it stays here and
    // is freed below.
    zip_t *archive = archiveSource ? zip_open_from_source(archiveSource, ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        *error = QStringLiteral("the document package could not be made: %1")
                     .arg(QString::fromUtf8(zip_error_strerror(&zipError)));
        zip_error_fini(&zipError);
        if (archiveSource)
            zip_source_free(archiveSource);
        return {};
    }
    zip_error_fini(&zipError);
    // A second reference, because closing or discarding the archive releases its own and the
    // finished bytes are read from the source afterwards.
    zip_source_keep(archiveSource);
    for (const Part &part : parts) {
        zip_source_t *source = zip_source_buffer(archive, part.content.constData(), part.content.size(), 0);
        // The archive takes over the source only when the add succeeds, so the failure branch
        // frees it.
        if (!source || zip_file_add(archive, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            *error = QStringLiteral("the document package could not be made: %1")
                         .arg(QString::fromUtf8(zip_strerror(archive)));
            // Comes after the message is built, since zip_strerror() reads from the archive that
            // this frees.
            zip_discard(archive);
            zip_source_free(archiveSource);
            return {};
        }
    }
    // The parts are read and packed here. After a failure the archive is still open and has to be
    // discarded.
    if (zip_close(archive) < 0) {
        *error = QStringLiteral("the document package could not be made: %1")
                     .arg(QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        zip_source_free(archiveSource);
        return {};
    }
    QByteArray bytes;
    // Seeking to the end gives the size. A failed open, a size of 0 and a short read all leave
    // bytes empty, which becomes the one error below.
    if (zip_source_open(archiveSource) == 0) {
        zip_source_seek(archiveSource, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(archiveSource);
        zip_source_seek(archiveSource, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(size);
            if (zip_source_read(archiveSource, bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
        zip_source_close(archiveSource);
    }
    zip_source_free(archiveSource);
    if (bytes.isEmpty())
        *error = QStringLiteral("the document package could not be read back");
    return bytes;
}

} // namespace

QByteArray DocxWriter::toDocx(const RichDocument &document, QString *error)
{
    QVector<Part> media;
    const QByteArray body = DocumentXml(document).compose(&media);
    QVector<Part> parts{
        {QStringLiteral("[Content_Types].xml"), contentTypes()},
        {QStringLiteral("_rels/.rels"), packageRelationships()},
        {QStringLiteral("word/document.xml"), body},
        {QStringLiteral("word/_rels/document.xml.rels"), documentRelationships(media.size())}};
    parts += media;
    return zipped(parts, error);
}

bool DocxWriter::write(const RichDocument &document, const QString &path, QString *error)
{
    const QByteArray content = toDocx(document, error);
    return !content.isEmpty() && DocumentFile::save(path, content, error);
}

} // namespace xumexam
