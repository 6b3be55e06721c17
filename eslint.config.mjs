// The linter of the page's script (web/), the web host's library and the browser tests, as
// scripts/format-check.sh runs it: the page and the host at one language level, ES2020; the tests at
// ES2022 for their top-level await, under Node 18 and later.
import js from '@eslint/js';
import globals from 'globals';

// What Emscripten's library format and its runtime give the web host's library.
const emscriptenLibrary = Object.fromEntries(
  [
    'mergeInto',
    'LibraryManager',
    'Module',
    'FS',
    'MEMFS',
    'PATH',
    'SYSCALLS',
    'ERRNO_CODES',
    'Asyncify',
    'callUserCallback',
    'addOnPreRun',
    'addRunDependency',
    'removeRunDependency',
    'lengthBytesUTF8',
    'stringToUTF8',
    'UTF8ToString',
    'HEAPU8',
    '_malloc',
    '_free',
    '_WebHostKey',
    '_WebHostButton',
    '_WebHostReleaseAll',
    '_WebHostPointer',
    'KtpRuntime',
    'KTPFS',
    'KtpWeb',
  ].map(name => [name, 'readonly']),
);

export default [
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
      'no-var': 'error',
      'prefer-const': 'error',
      eqeqeq: 'error',
    },
  },
  {
    files: ['web/**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'module',
      globals: {...globals.browser, process: 'readonly'},
    },
  },
  {
    files: ['web/sw.js.in'],
    languageOptions: {ecmaVersion: 2020, sourceType: 'script', globals: globals.serviceworker},
  },
  {
    files: ['hosts/web/host_web.js'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: {...globals.browser, ...emscriptenLibrary},
    },
  },
  {
    files: ['tests/web/**/*.mjs', 'eslint.config.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: {...globals.node, ...globals.browser},
    },
  },
  {
    files: ['tests/web/**/*.js'],
    languageOptions: {ecmaVersion: 2020, sourceType: 'script', globals: globals.browser},
  },
];
