#include "records/errors.h"

#include <exception>
#include <new>

#include "records/code_page.h"
#include "records/core_texts.h"
#include "records/file_system.h"
#include "records/platform/cp932.h"

namespace mobconv {
namespace {

std::string FileMessage(std::string_view templ, const std::string& path,
                        std::string_view systemText) {
    return FillTemplate(templ, Utf8ToCp932(fs::FullPath(path)), TrimSystemText(systemText));
}

}  // namespace

std::string FillTemplate(std::string_view templ, std::string_view first, std::string_view second) {
    std::string out;
    out.reserve(templ.size() + first.size() + second.size());
    int filled = 0;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (filled < 2 && templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == 's') {
            out += (filled++ == 0) ? first : second;
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

std::string TrimSystemText(std::string_view text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 0x20 && last != '.') break;
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string ListIndexMessage(std::int32_t index) {
    std::string out(texts::kListIndexError);
    const std::size_t at = out.find("%d");
    out.replace(at, 2, std::to_string(index));
    return out;
}

std::string FileOpenMessage(const std::string& path, std::string_view systemText) {
    return FileMessage(texts::kFileOpenError, path, systemText);
}

std::string FileCreateMessage(const std::string& path, std::string_view systemText) {
    return FileMessage(texts::kFileCreateError, path, systemText);
}

EFOpenError OpenFailure(const std::string& path, std::string_view systemText) {
    return EFOpenError(FileOpenMessage(path, systemText),
                       {path, TrimSystemText(systemText), texts::kFileOpenError});
}

EFCreateError CreateFailure(const std::string& path, std::string_view systemText) {
    return EFCreateError(FileCreateMessage(path, systemText),
                         {path, TrimSystemText(systemText), texts::kFileCreateError});
}

EWriteError WriteFailure(const std::string& path, std::string_view systemText) {
    return EWriteError(std::string(texts::kStreamWriteError),
                       {path, TrimSystemText(systemText), {}});
}

std::string MessageNaming(const Exception& failure, std::string_view shownPath) {
    const auto* file = dynamic_cast<const FileFailure*>(&failure);
    if (file == nullptr || file->Detail().messageTemplate.empty()) return failure.Message();
    return FillTemplate(file->Detail().messageTemplate, shownPath, file->Detail().cause);
}

std::string CaughtFailureMessage() {
    try {
        throw;
    } catch (const Exception& failure) {
        return failure.Message();
    } catch (const std::bad_alloc&) {
        return std::string(texts::kOutOfMemory);
    } catch (const std::exception& failure) {
        return Utf8ToCp932(failure.what());
    } catch (...) {
        return std::string(texts::kUnknownFailure);
    }
}

std::string FailureDisplayText(std::string_view message) {
    std::string out(message);
    if (out.empty()) return out;
    // The byte that decides is the last character's first byte.
    if (static_cast<unsigned char>(out[LastCharStart(out)]) > '.') out += '.';
    return out;
}

}  // namespace mobconv
