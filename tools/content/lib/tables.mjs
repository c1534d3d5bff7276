export function buildTables() { console.log('todo'); }
