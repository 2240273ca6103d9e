// Shapes.AddPicture in the primary footer: an embedded PNG in a floating anchor.
#include <string>

#include "platform/office/image.h"
#include "platform/office/word_internal.h"

namespace office {

namespace {

const char* kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Adds the prefix only when the root lacks it, since a repeated attribute would make the XML
// malformed.
void Declare(pugi::xml_node root, const char* attr, const char* uri)
{
    if (!root.attribute(attr))
        root.append_attribute(attr) = uri;
}

// One above the highest id in the parts parsed so far, or 1 when they hold no drawing: ids 3 and 7
// give 8. AddPicture calls it once the footer is parsed, so pictures already there are counted.
unsigned NextDrawingId(WordDocumentData& d)
{
    unsigned id = 0;
    for (auto& [name, doc] : d.xml)
        for (auto x : doc->select_nodes("//wp:docPr"))
            id = std::max(id, x.node().attribute("id").as_uint());
    return id + 1;
}

// AddPicture puts the bytes into the package at once, so the next call finds this name taken and
// moves on.
std::string FreeMediaName(const Package& pkg)
{
    for (int n = 1;; ++n) {
        std::string name = "word/media/kvr_image" + std::to_string(n) + ".png";
        if (!pkg.Has(name))
            return name;
    }
}

void Attr(pugi::xml_node n, const char* name, long long v) { n.append_attribute(name) = v; }

} // namespace

void WordDocument::AddPicture(const std::string& file, double left, double top, double width, double height,
                              WordStory anchor)
{
    if (anchor != WordStory::PrimaryFooter)
        throw EOfficeValue("A picture can only be anchored in the primary page footer");
    // The footer and the picture are both obtained before anything is changed, so an exception
    // from either leaves the document as it was.
    std::string part = d_->StoryPart(anchor);
    PngPicture png = LoadAsPng(file);

    std::string media = FreeMediaName(d_->pkg);
    auto& types = d_->Xml("[Content_Types].xml");
    AddContentTypeDefault(types, "png", "image/png");
    // Relationship targets are relative to the folder of the part that owns them:
    // "word/media/kvr_image1.png" becomes "media/kvr_image1.png" for a footer in word/.
    std::string target = "media/" + media.substr(media.rfind('/') + 1);
    // The relationship belongs to the footer part, not the main document, because r:embed below is
    // resolved in the part that contains it.
    std::string rid = AddRelationship(d_->Rels(part), kImageRel, target);
    d_->pkg.Put(media, png.bytes);

    auto root = d_->Xml(part).document_element();
    Declare(root, "xmlns:wp", kNsWp);
    Declare(root, "xmlns:a", kNsA);
    Declare(root, "xmlns:pic", kNsPic);
    Declare(root, "xmlns:r", kNsR);
    auto p = root.child("w:p");
    if (!p)
        p = root.append_child("w:p");
    unsigned id = NextDrawingId(*d_);
    // Drawing sizes are in EMU, 12700 to the point, so 72 points are 914400.
    long long cx = PtToEmu(width), cy = PtToEmu(height);

    // w:pPr must stay first in the paragraph, so the run goes right behind it, ahead of any text.
    auto r = p.child("w:pPr") ? p.insert_child_after("w:r", p.child("w:pPr")) : p.prepend_child("w:r");
    // The schema fixes the order of the anchor's children, so the appends below must keep their
    // sequence.
    auto an = r.append_child("w:drawing").append_child("wp:anchor");
    for (const char* a : {"distT", "distB", "distL", "distR"})
        Attr(an, a, 0);
    an.append_attribute("simplePos") = "0";
    Attr(an, "relativeHeight", 251659264);
    an.append_attribute("behindDoc") = "0";
    an.append_attribute("locked") = "0";
    an.append_attribute("layoutInCell") = "1";
    an.append_attribute("allowOverlap") = "1";
    // The schema requires this element, but with the simplePos attribute at 0 Word takes the
    // position from positionH and positionV.
    auto sp = an.append_child("wp:simplePos");
    Attr(sp, "x", 0);
    Attr(sp, "y", 0);
    auto ph = an.append_child("wp:positionH");
    ph.append_attribute("relativeFrom") = "column";
    ph.append_child("wp:posOffset").text().set(PtToEmu(left));
    auto pv = an.append_child("wp:positionV");
    pv.append_attribute("relativeFrom") = "paragraph";
    pv.append_child("wp:posOffset").text().set(PtToEmu(top));
    auto ext = an.append_child("wp:extent");
    Attr(ext, "cx", cx);
    Attr(ext, "cy", cy);
    auto eff = an.append_child("wp:effectExtent");
    for (const char* a : {"l", "t", "r", "b"})
        Attr(eff, a, 0);
    // Text does not flow around the picture; with behindDoc at 0 it lies in front of the text.
    an.append_child("wp:wrapNone");
    auto docPr = an.append_child("wp:docPr");
    Attr(docPr, "id", id);
    docPr.append_attribute("name") = ("Picture " + std::to_string(id)).c_str();
    an.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks").append_attribute("noChangeAspect") =
        "1";
    auto gd = an.append_child("a:graphic").append_child("a:graphicData");
    gd.append_attribute("uri") = kNsPic;
    auto pic = gd.append_child("pic:pic");
    auto nv = pic.append_child("pic:nvPicPr");
    auto cNvPr = nv.append_child("pic:cNvPr");
    Attr(cNvPr, "id", id);
    // Drops the six characters of "media/", leaving "kvr_image1.png".
    cNvPr.append_attribute("name") = target.substr(6).c_str();
    nv.append_child("pic:cNvPicPr");
    auto fill = pic.append_child("pic:blipFill");
    fill.append_child("a:blip").append_attribute("r:embed") = rid.c_str();
    // The image fills the whole box, so a width and height in another ratio than its own distort
    // it.
    fill.append_child("a:stretch").append_child("a:fillRect");
    auto spPr = pic.append_child("pic:spPr");
    auto xfrm = spPr.append_child("a:xfrm");
    auto off = xfrm.append_child("a:off");
    Attr(off, "x", 0);
    Attr(off, "y", 0);
    // The same size as wp:extent: one is the room the anchor takes, the other the shape itself.
    auto ext2 = xfrm.append_child("a:ext");
    Attr(ext2, "cx", cx);
    Attr(ext2, "cy", cy);
    auto geom = spPr.append_child("a:prstGeom");
    geom.append_attribute("prst") = "rect";
    geom.append_child("a:avLst");
}

} // namespace office
