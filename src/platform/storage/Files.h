#pragma once
// Reading the game's data files, and writing the files the tools make.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// No scene, template, taps file or data table comes near this (the largest is some 50 KB); it
// keeps a link to a device or a runaway file from filling the memory.
constexpr std::size_t kMaxDataFileBytes = 4u << 20;

// The whole file as text. Only a regular file (or a link to one) of at most maxBytes is read;
// false with "<path>: " and "cannot be read" (with the reason unless the file is missing),
// "is a directory", "is not a regular file" or "is larger than N bytes".
bool readTextFile(const std::string& path, std::string& out, std::string& error,
                  std::size_t maxBytes = kMaxDataFileBytes);

// Where a write to path lands: path itself, or the file a link at path points to. False with
// "<path>: ..." when that is there and is not a regular file, or the link leads nowhere.
bool resolveWriteTarget(const std::string& path, std::string& target, std::string& error);

struct AtomicWrite {
    unsigned newFileMode = 0666;  // less the umask; a file that is there keeps its own mode
    bool durable = false;         // on the disk (file and folder synced) before it returns
};

// Writes bytes to a fresh temporary file made exclusively (never through a link) in the target's
// folder, locked until it is renamed over the target, so that a reader never finds half a file
// and nothing but a regular file (or the one a link names) is ever replaced. False with
// "<path>: ..." ("cannot be written" and the reason); the target is then as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         const AtomicWrite& how = {});
bool writeTextFileAtomically(const std::string& path, const std::string& text, std::string& error);

// The temporary files writeFileAtomically makes for a target named targetName.
bool isAtomicWriteTemporary(const std::string& name, const std::string& targetName);

// The folder the game's data comes from: the running engine's, else the default one
// (Engine::defaultDataDir), else "data".
std::string gameDataDir();

}  // namespace engine
