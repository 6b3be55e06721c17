#pragma once
// FILES: the names of the icon files of the directory PathPrefix names, in numbered columns, page by page.
namespace rastrum {

// Fills NameTable and FileCount from the mask PathPrefix + "*.ico", names cut before their first ".".
void ScanDirectory();
// Lists NameTable over the work area; a full page waits for the left (next page) or right (done) button.
void FileList();

} // namespace rastrum
