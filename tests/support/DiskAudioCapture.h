#pragma once
// Captures what the real mixer plays: while one of these lives, SDL audio devices opened in this
// process use SDL's disk driver, which writes the device's samples to a file at the pace of real time.
// Read the file once the backend that opened the device is closed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TestSupport {

class DiskAudioCapture {
public:
    DiskAudioCapture() {
        _path = (std::filesystem::temp_directory_path() /
                 ("rampart-audio-" + std::to_string(::getpid()) + "-" + std::to_string(_serial++) + ".raw"))
                    .string();
        std::filesystem::remove(_path);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _path.c_str(), 1);
    }
    ~DiskAudioCapture() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }
    DiskAudioCapture(const DiskAudioCapture&) = delete;
    DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

    // The mono float samples written so far.
    std::vector<float> Samples() const {
        std::ifstream in(_path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
    const std::string& Path() const { return _path; }

private:
    static inline int _serial = 0;
    std::string _path;
};

} // namespace TestSupport
