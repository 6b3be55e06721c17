// The file panel: the current directory's files, each to download as it is or as a picture, to
// delete (with an undo); files added by the button or by dropping them, with or without a program;
// the samples brought back.
import {dosPath, pathIn} from './drive.mjs';
import {importPictures, previewPng} from './import.mjs';

const PreviewScale = 8;

// The paths the last adding brought, marked in the list until the next one.
let fresh = new Set();

// A message under the panel (a line, or several: one a line), with a button for what can be taken
// back.
export function note(text, action) {
  const box = document.getElementById('note');
  box.textContent = '';
  for (const line of Array.isArray(text) ? text : [text]) {
    const row = document.createElement('div');
    row.textContent = line;
    box.append(row);
  }
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.addEventListener('click', () => {
      button.remove();
      action.run();
    });
    box.lastChild.append(' ', button);
  }
}

function refusal(e) {
  return "the browser's storage refused it (" + e + ')';
}

// A download of bytes made at the click (bytes() may answer with a promise), not when the list was
// drawn; nothing when there are none.
function downloadLink(text, fileName, label, bytes) {
  const link = document.createElement('a');
  link.textContent = text;
  link.href = '#';
  link.setAttribute('aria-label', label);
  link.addEventListener('click', async e => {
    e.preventDefault();
    const data = await bytes();
    if (!data) return;
    const url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    const save = document.createElement('a');
    save.href = url;
    save.download = fileName;
    save.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });
  return link;
}

function showFiles(drive, scroll) {
  const list = drive.list();
  document.getElementById('cwd').textContent = dosPath(list.dir);
  const body = document.querySelector('#files tbody');
  body.textContent = '';
  let first = null;
  for (const file of list.files) {
    const row = body.insertRow();
    if (fresh.has(file.path)) {
      row.className = 'new';
      row.title = 'just added';
      if (!first) first = row;
    }
    const stillThere = () => {
      const data = drive.read(file.path);
      if (!data) note(file.name + ' is no longer there.');
      return data;
    };
    const nameCell = row.insertCell();
    nameCell.className = 'name';
    nameCell.appendChild(downloadLink(file.name, file.name, 'Download ' + file.name, stillThere));
    nameCell.title = file.name;
    const stem = file.name.replace(/\.[^.]*$/, '');
    const preview = downloadLink(
      'PNG',
      stem + '.png',
      'Download ' + file.name + ' as a picture',
      async () => {
        const data = stillThere();
        if (!data) return null;
        const png = await previewPng(data, PreviewScale);
        if (!png || !png.length) {
          note(file.name + ' holds no picture to show.');
          return null;
        }
        return png;
      },
    );
    preview.className = 'preview';
    row.insertCell().appendChild(preview);
    const size = row.insertCell();
    size.textContent = String(file.size);
    size.className = 'size';
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Delete';
    remove.setAttribute('aria-label', 'Delete ' + file.name);
    remove.addEventListener('click', () => deleteFile(drive, file));
    row.insertCell().appendChild(remove);
  }
  const none = document.getElementById('no-files');
  none.textContent = 'No files here.';
  none.hidden = list.files.length > 0;
  document.querySelector('#files thead').hidden = list.files.length === 0;
  if (scroll && first) first.scrollIntoView({block: 'nearest'});
}

function deleteFile(drive, file) {
  const data = drive.read(file.path);
  if (!data) return note(file.name + ' is no longer there.');
  drive.change([{path: file.path, bytes: null}]).then(
    () => {
      note(file.name + ' deleted.', {
        label: 'Undo',
        run: () =>
          drive.change([{path: file.path, bytes: data}]).then(
            () => note(file.name + ' is back.'),
            e => note(file.name + ' could not be brought back: ' + refusal(e) + '.'),
          ),
      });
    },
    e => note(file.name + ' could not be deleted: ' + e),
  );
}

// Each file converted and stored in the current directory, the files made of one together; the
// report says in one line a file what became of it.
async function addFiles(drive, files) {
  const dropped = await Promise.all(
    Array.from(files, async file => ({
      name: file.name,
      bytes: new Uint8Array(await file.arrayBuffer()),
    })),
  );
  await drive.settled();
  const list = drive.list();
  const result = await importPictures(
    dropped,
    list.files.map(f => f.name),
  );
  const lines = [];
  const added = new Set();
  for (const one of result.results) {
    if (!one.files.length) {
      lines.push(one.note);
      continue;
    }
    const changes = one.files.map(file => ({path: pathIn(list.dir, file.name), bytes: file.bytes}));
    try {
      await drive.change(changes);
      lines.push(one.note + '.');
      for (const c of changes) added.add(c.path);
    } catch (e) {
      lines.push(one.from + ': not added: ' + refusal(e) + '.');
    }
  }
  fresh = added;
  showFiles(drive, true);
  note(lines);
}

// The samples the page came with, where they are missing from C:\ (a changed one stays as it is).
function restoreSamples(drive) {
  const samples = drive.samples;
  const missing = Object.keys(samples).filter(name => !drive.read('/' + name));
  if (!missing.length) return note('The samples are all in C:\\.');
  drive.change(missing.map(name => ({path: '/' + name, bytes: samples[name]}))).then(
    () => note('Back in C:\\: ' + missing.join(', ') + '.'),
    e => note('The samples could not be brought back: ' + refusal(e) + '.'),
  );
}

// drive: a promise of the page's drive; files added while it opens wait for it.
export function attachPanel(driveReady) {
  const withDrive = f => driveReady.then(f);
  withDrive(drive => {
    drive.onChange(() => showFiles(drive, false));
    showFiles(drive, false);
  });
  const input = document.getElementById('add');
  input.addEventListener('change', () => {
    const files = Array.from(input.files);
    input.value = '';
    withDrive(drive => addFiles(drive, files));
  });
  document.addEventListener('dragover', e => {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', e => {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) {
      const files = Array.from(e.dataTransfer.files);
      withDrive(drive => addFiles(drive, files));
    }
  });
  document.getElementById('restore').addEventListener('click', () => withDrive(restoreSamples));
}
