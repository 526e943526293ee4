#pragma once
// Reading the game's data files, and writing the files the tools make.
#include <cstddef>
#include <string>

namespace engine {

// No scene, template, taps file or data table comes near this (the largest is some 50 KB); it
// keeps a link to a device or a runaway file from filling the memory.
constexpr std::size_t kMaxDataFileBytes = 4u << 20;

// The whole file as text. Only a regular file (or a link to one) of at most maxBytes is read;
// false with "<path>: " and "cannot be read" (with the reason unless the file is missing),
// "is a directory", "is not a regular file" or "is larger than N bytes".
bool readTextFile(const std::string& path, std::string& out, std::string& error,
                  std::size_t maxBytes = kMaxDataFileBytes);

// Writes text beside the file and renames it over, so that a reader never finds half a file.
// False with "<path>: cannot be written" (and the reason when the system gives one); the file is
// then as it was.
bool writeTextFileAtomically(const std::string& path, const std::string& text, std::string& error);

// The folder the game's data comes from: the running engine's, else the default one
// (Engine::defaultDataDir), else "data".
std::string gameDataDir();

}  // namespace engine
