#pragma once
// INICLASS: the program's own settings file. Values stored with update(section, key, value)
// are written by update() and kill(); when nothing was stored no file is created.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace ui {

class IniClass {
 public:
  // A name without a folder is taken in the current folder. The two further arguments are
  // kept as given.
  void init(std::string_view fileName, int argument1 = 0, int argument2 = 0);
  // The stored value, else the file's, else `defaultValue`.
  std::string fetch(std::string_view section, std::string_view key,
                    std::string_view defaultValue = {}) const;
  void update(std::string_view section, std::string_view key, std::string_view value);
  // Writes the stored values into the file (keeping its other lines); false when the write
  // failed (error() then says why). Nothing stored: nothing is written.
  bool update();
  const std::string& error() const { return error_; }
  // update(), then the object forgets the file.
  bool kill();

  const std::string& fileName() const { return fileName_; }
  std::pair<int, int> arguments() const { return {argument1_, argument2_}; }
  bool initialised() const { return initialised_; }

 private:
  std::string fileName_;
  int argument1_ = 0;
  int argument2_ = 0;
  bool initialised_ = false;
  std::string error_;
  // (upper-case section, upper-case key) -> (section, key, value) as given
  struct Entry {
    std::string section, key, value;
  };
  std::map<std::pair<std::string, std::string>, Entry> pending_;
};

}  // namespace ui
