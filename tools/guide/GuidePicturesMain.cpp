// plinth-guide-pictures: cuts the user guide's pictures out of the pictures the build makes (the editor's
// snapshot states and the render tool's demo pictures), as a manifest lists them.
//   plinth-guide-pictures MANIFEST SNAPSHOT_DIR RENDER_DIR OUT_DIR
// Exits non-zero, naming the line, when a source picture is missing or a cut leaves its picture.
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{

int fail(const juce::String& message)
{
    std::cerr << "plinth-guide-pictures: " << message << "\n";
    return 1;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream(image, stream);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return fail("usage: plinth-guide-pictures MANIFEST SNAPSHOT_DIR RENDER_DIR OUT_DIR");
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File manifest{juce::String(argv[1])}, snapshots{juce::String(argv[2])},
        renders{juce::String(argv[3])}, out{juce::String(argv[4])};
    if (!out.createDirectory())
        return fail("could not create " + out.getFullPathName());

    juce::StringArray lines;
    manifest.readLines(lines);
    int written = 0;
    for (int n = 0; n < lines.size(); ++n)
    {
        const auto line = lines[n].trim();
        if (line.isEmpty() || line.startsWithChar('#'))
            continue;
        juce::StringArray f;
        f.addTokens(line, " \t", {});
        f.removeEmptyStrings();
        const auto where = manifest.getFileName() + ":" + juce::String(n + 1) + ": ";
        const bool snapshot = f.size() == 7 && f[1] == "snapshot";
        const bool render = f.size() == 3 && f[1] == "render";
        if (!snapshot && !render)
            return fail(where + "expected NAME snapshot STATE X Y W H or NAME render NAME");
        const auto source =
            snapshot ? snapshots.getChildFile(f[2] + ".png") : renders.getChildFile(f[2] + ".png");
        auto image = juce::ImageFileFormat::loadFrom(source);
        if (!image.isValid())
            return fail(where + "no picture " + source.getFullPathName());
        if (snapshot)
        {
            const juce::Rectangle<int> cut(f[3].getIntValue(), f[4].getIntValue(), f[5].getIntValue(),
                                           f[6].getIntValue());
            if (cut.isEmpty() || !image.getBounds().contains(cut))
                return fail(where + "the cut " + cut.toString() + " leaves the " +
                            image.getBounds().toString() + " picture");
            image = image.getClippedImage(cut).createCopy();
        }
        if (!writePng(image, out.getChildFile(f[0] + ".png")))
            return fail(where + "could not write " + out.getChildFile(f[0] + ".png").getFullPathName());
        ++written;
    }
    std::cout << "plinth-guide-pictures: " << written << " pictures in " << out.getFullPathName() << "\n";
    return written > 0 ? 0 : 1;
}
