// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

// A page as a browser's parser sees it, read with libxml2's HTML parser (not the program's code).
struct HtmlPage
{
    bool parsed = false;
    QString title;
    QSet<QString> elements;               // lower-case element names
    QSet<QString> attributes;             // lower-case attribute names
    QList<QStringList> rows;              // text of the cells of every table row (TH or TD)
    QList<QPair<QString, QString>> links; // href and text of every A
    QStringList pictures;                 // src of every IMG
    QStringList headings;                 // text of every h1 and h2 outside captions
    QString captionText;
    QString charset;
    QString doctype;      // the public identifier of the document type, when there is one
    QString namespaceUri; // of the root element

    static HtmlPage read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return parse(file.readAll());
    }

    static HtmlPage parse(const QByteArray &bytes)
    {
        HtmlPage page;
        // No encoding given: the parser must find the page's own declaration.
        htmlDocPtr doc = htmlReadMemory(bytes.constData(), int(bytes.size()), "page.htm", nullptr,
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc)
            return page;
        page.parsed = true;
        page.walk(xmlDocGetRootElement(doc));
        xmlFreeDoc(doc);
        return page;
    }

    // The page as an XML parser sees it: not parsed at all unless it is well-formed.
    static HtmlPage parseXml(const QByteArray &bytes)
    {
        HtmlPage page;
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "page.xhtml", nullptr,
                                      XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
        if (!doc)
            return page;
        page.parsed = true;
        if (doc->intSubset && doc->intSubset->ExternalID)
            page.doctype = QString::fromUtf8(reinterpret_cast<const char *>(doc->intSubset->ExternalID));
        xmlNodePtr root = xmlDocGetRootElement(doc);
        if (root && root->ns)
            page.namespaceUri = QString::fromUtf8(reinterpret_cast<const char *>(root->ns->href));
        page.walk(root);
        xmlFreeDoc(doc);
        return page;
    }

    static QString text(xmlNodePtr node)
    {
        xmlChar *content = xmlNodeGetContent(node);
        const QString result = QString::fromUtf8(reinterpret_cast<const char *>(content)).trimmed();
        xmlFree(content);
        return result;
    }

    static QString attribute(xmlNodePtr node, const char *name)
    {
        xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
        const QString result = QString::fromUtf8(reinterpret_cast<const char *>(value));
        xmlFree(value);
        return result;
    }

private:
    void walk(xmlNodePtr node)
    {
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(node->name)).toLower();
            elements.insert(name);
            for (xmlAttrPtr a = node->properties; a; a = a->next)
                attributes.insert(QString::fromUtf8(reinterpret_cast<const char *>(a->name)).toLower());
            if (name == u"title") {
                title = text(node);
            } else if (name == u"meta") {
                charset = attribute(node, "charset");
            } else if (name == u"caption") {
                captionText = text(node);
                continue;
            } else if (name == u"h1" || name == u"h2") {
                headings.append(text(node));
            } else if (name == u"tr") {
                QStringList cells;
                for (xmlNodePtr c = node->children; c; c = c->next) {
                    if (c->type == XML_ELEMENT_NODE)
                        cells.append(text(c));
                }
                rows.append(cells);
            } else if (name == u"a") {
                links.append({attribute(node, "href"), text(node)});
            } else if (name == u"img") {
                pictures.append(attribute(node, "src"));
            }
            walk(node->children);
        }
    }
};
