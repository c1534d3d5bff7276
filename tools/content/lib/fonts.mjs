export function buildFonts() { console.log('todo'); }
