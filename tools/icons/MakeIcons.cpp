// plinth-make-icons: the standalone application's desktop icons, drawn from the identity SVG at build time.
// The mark (the stepped plinth with the ducked top) fills the identity's first 48 units; the icon is that
// square, without the word mark beside it.
//   plinth-make-icons IDENTITY.svg OUT_DIR SIZE...
// writes OUT_DIR/plinth-SIZE.png for each size and OUT_DIR/plinth.svg (the same square as a scalable icon).
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{

// The mark's square in the identity's view box: x 0..48, y 4..52 (the mark spans 2..46 × 12..44).
const juce::Rectangle<float> markSquare{0.0f, 4.0f, 48.0f, 48.0f};

int fail(const juce::String& message)
{
    std::cerr << "plinth-make-icons: " << message << "\n";
    return 1;
}

bool writePng(const juce::Drawable& identity, int size, const juce::File& file)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g(image);
        const auto scale = (float)size / markSquare.getWidth();
        g.reduceClipRegion(0, 0, size, size);
        identity.draw(
            g, 1.0f,
            juce::AffineTransform::translation(-markSquare.getX(), -markSquare.getY()).scaled(scale));
    }
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

// The scalable icon: the identity with its view box narrowed to the mark's square; the word mark and its
// underline, which lie outside it, are dropped.
bool writeSvg(juce::XmlElement identity, const juce::File& file)
{
    identity.setAttribute("viewBox", juce::String(markSquare.getX()) + " " + juce::String(markSquare.getY()) +
                                         " " + juce::String(markSquare.getWidth()) + " " +
                                         juce::String(markSquare.getHeight()));
    identity.setAttribute("width", (int)markSquare.getWidth());
    identity.setAttribute("height", (int)markSquare.getHeight());
    for (auto* child = identity.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        const bool words = child->hasTagName("g") && child->getChildByName("text") != nullptr;
        if (words || child->getDoubleAttribute("x") >= markSquare.getRight())
            identity.removeChildElement(child, true);
        child = next;
    }
    return file.replaceWithText(identity.toString(juce::XmlElement::TextFormat().withoutHeader()) + "\n");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4)
        return fail("usage: plinth-make-icons IDENTITY.svg OUT_DIR SIZE...");

    const juce::File svgFile(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    auto xml = juce::parseXML(svgFile);
    if (xml == nullptr || !xml->hasTagName("svg"))
        return fail("cannot read " + svgFile.getFullPathName());
    auto identity = juce::Drawable::createFromSVG(*xml);
    if (identity == nullptr)
        return fail("cannot draw " + svgFile.getFullPathName());
    if (!outDir.createDirectory())
        return fail("cannot create " + outDir.getFullPathName());

    for (int i = 3; i < argc; ++i)
    {
        const auto size = juce::String(argv[i]).getIntValue();
        if (size < 8 || size > 1024)
            return fail("bad size " + juce::String(argv[i]));
        const auto file = outDir.getChildFile("plinth-" + juce::String(size) + ".png");
        if (!writePng(*identity, size, file))
            return fail("cannot write " + file.getFullPathName());
    }
    const auto svgOut = outDir.getChildFile("plinth.svg");
    if (!writeSvg(*xml, svgOut))
        return fail("cannot write " + svgOut.getFullPathName());
    return 0;
}
