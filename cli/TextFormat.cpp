#include "cli/TextFormat.h"

#include "age/TextKind.h"
#include "cli/Transform.h"
#include "platform/Secret.h"

namespace velvarin::cli {

Format FormatToDecrypt(Input& input) {
    if (frontend::FormatOfText(input.Peek(frontend::kFormatLookAhead)) == Format::Age) return Format::Age;
    input.KeepForRereading();
    age::ArmorWatch watch;
    SecretBytes piece(kFilePieceBytes);  // a plain text, where one is given to decrypt by mistake
    while (!watch.Holds()) {
        const std::size_t n = input.Read(piece.Data(), piece.Size());
        if (n == 0) break;
        watch.See(piece.View().substr(0, n));
    }
    input.Rewind();
    return watch.Holds() ? Format::Age : Format::Velvarin;
}

}  // namespace velvarin::cli
