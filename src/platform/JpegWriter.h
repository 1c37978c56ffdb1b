#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Saves images as JPEG files with libjpeg-turbo: a fixed quality and a resolution recorded in
// the file's JFIF header, so that a printed page comes out at its real size. A colour image
// (RGB32) is stored in colour, a Grayscale8 image in grey; any other format is stored as RGB32.
class JpegWriter {
public:
    JpegWriter(int quality, int dotsPerInch);

    // The whole JPEG file in memory. Throws std::runtime_error when the encoder fails.
    QByteArray encode(const QImage& image) const;

    // Encodes and writes the file, replacing an existing one only once the new one is complete
    // (a temporary file in the same folder is renamed over it). Throws std::runtime_error naming
    // the file when it cannot be written.
    void write(const QImage& image, const QString& fileName) const;

private:
    int quality;
    int dotsPerInch;
};
