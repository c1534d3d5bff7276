export function buildPictures() { console.log('todo'); }
