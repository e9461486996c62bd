#include "component/RegistryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace com {

namespace {
char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBelow(std::string_view key, std::string_view root)
{
    if (key.size() < root.size())
        return false;
    for (std::size_t i = 0; i < root.size(); ++i)
        if (Fold(key[i]) != Fold(root[i]))
            return false;
    return key.size() == root.size() || key[root.size()] == '\\';
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}

bool RegistryFile::NoCase::operator()(std::string_view a, std::string_view b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = Fold(a[i]);
        const char y = Fold(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

bool RegistryFile::load(const std::string& path)
{
    m_path = path;
    m_values.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat st;
        return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.front() == ';')
            continue;
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(text.substr(0, eq));
        if (!key.empty())
            m_values.insert_or_assign(std::string(key), std::string(text.substr(eq + 1)));
    }
    if (in.bad()) {
        errno = EIO;
        return false;
    }
    return true;
}

bool RegistryFile::save() const
{
    std::ostringstream text;
    text << "; Component registry of Morvelina: the libraries that serve each class identifier.\n"
            "; Written by the libraries' registration; one key=value per line.\n";
    for (const auto& [key, value] : m_values)
        text << key << '=' << value << '\n';
    const std::string data = text.str();

    std::string temp = m_path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    const int saved = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), m_path.c_str()) == 0)
        return true;
    const int failure = ok ? errno : saved;
    ::unlink(temp.c_str());
    errno = failure;
    return false;
}

std::optional<std::string> RegistryFile::value(std::string_view key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool RegistryFile::set(std::string_view key, std::string_view value)
{
    key = Trimmed(key);
    if (key.empty() || key.front() == ';' || key.find_first_of("=\r\n") != std::string_view::npos
        || value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    m_values.insert_or_assign(std::string(key), std::string(value));
    return true;
}

std::size_t RegistryFile::removeTree(std::string_view key)
{
    std::size_t removed = 0;
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (IsBelow(it->first, key)) {
            it = m_values.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

std::string ClassKey(const Guid& clsid)
{
    return "CLSID\\" + GuidText(clsid);
}

std::string InprocServerPath(const RegistryFile& registry, const Guid& clsid)
{
    return registry.value(ClassKey(clsid) + "\\InprocServer32").value_or(std::string());
}

std::string RegistryFileIn(const std::string& folder)
{
    const char* chosen = std::getenv(kRegistryVariable);
    if (chosen && *chosen)
        return chosen;
    return folder + "/" + std::string(kRegistryFileName);
}

}
